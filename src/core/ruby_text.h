// Ruby in the core: where a word's reading goes over its kanji, which words a level picks, how
// each form writes a group, and how ruby markup is read back (by the counts of wrap and
// manuscript, which lay out the base text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary.h"
#include "core/phrase_texts.h"
#include "mojak/mojak.h"

namespace mojak::core {

/// A kanji: a CJK unified or compatibility ideograph, or 々 (which repeats the one before it).
bool is_kanji(char32_t c);

/// One part of a word: \a characters characters of its surface, and the reading over them
/// (empty for kana, which carry none).
struct RubyPart {
  std::size_t characters = 0;
  std::string reading;  // UTF-8
};

/// The parts of a word's surface (UTF-8) that its \a reading (hiragana) goes over: the runs of
/// what is not kanji (kana, marks), each matched (katakana as hiragana) against a part of the
/// reading, carry none; the kanji runs between them carry the parts of the reading between. When no
/// such match is found, one part spans the whole word. Empty when the surface holds no kanji or the
/// reading is empty: the word gets no ruby.
std::vector<RubyPart> place_ruby(std::string_view surface, std::string_view reading);

/// Whether \a c is one of the 常用漢字 (code page 932's stand-ins for four of them counted),
/// and the school grade that teaches it (0: none); both false and 0 without the kanji tables.
bool joyo_character(char32_t c);
int grade_of(char32_t c);

/// Whether \a level puts ruby on a word with this surface: any kanji above the level (々 takes
/// no part: it repeats a kanji the word holds).
bool level_picks(std::string_view surface, const RubyLevel& level);

/// Error not_available when \a level needs the kanji tables and this build has none.
void check_level(const RubyLevel& level);

/// The markup of \a form around a group, in UTF-8: what comes before its base, between its base
/// and reading, and after its reading.
struct RubyMarkup {
  std::string_view open, middle, close;
};
RubyMarkup markup_of(RubyForm form);

/// One piece of a text written with ruby markup: plain text, or a ruby group (its base and its
/// reading), as byte ranges of the text. In the html form, plain text and bases may hold the
/// escapes &amp; &lt; &gt; (one character each).
struct RubyPiece {
  std::size_t begin = 0, end = 0;  // the whole piece
  std::size_t base_begin = 0, base_end = 0;
  std::size_t reading_begin = 0, reading_end = 0;  // equal for plain text
  bool group() const { return reading_end > reading_begin; }
};

/// The pieces of \a text (UTF-8 or Shift-JIS) in \a form, in order; they cover the text.
/// Markup that does not close stays plain text.
std::vector<RubyPiece> ruby_pieces(std::string_view text, Encoding encoding, RubyForm form);

/// The base text of \a text in \a form: the markup and readings taken out, the html escapes
/// read.
std::string ruby_base(std::string_view text, Encoding encoding, RubyForm form);

/// The texts of a dictionary written with ruby, in one encoding, for composing from: each text
/// counts the characters of its base, and keeps its words apart for the cut of a last paragraph.
struct RubyTexts {
  /// A word of a text: its base in Shift-JIS, and how it is written (in Shift-JIS too).
  struct Piece {
    std::string base;
    std::string written;
  };
  PhraseTexts texts;
  std::vector<std::vector<Piece>> pieces;  // by text
  RubyForm form = RubyForm::none;
  Encoding encoding = Encoding::utf8;

  /// The paragraph of the texts \a ids cut to \a cut (what core::cut_text() made of their
  /// Shift-JIS base), written with the ruby of each word that was kept whole, in the encoding.
  std::string written_cut(const std::vector<std::uint32_t>& ids, std::string_view cut) const;
};

/// The texts of \a texts (a dictionary's Shift-JIS texts, numbered as PhraseTexts number them
/// for \a dictionary) written in \a options' form at its level, with \a readings, in
/// \a encoding. A text that the readings lack, or whose words do not make it, has no ruby.
RubyTexts ruby_texts(const PhraseTexts& texts, const Dictionary& dictionary,
                     const Readings& readings, const RubyOptions& options, Encoding encoding);

}  // namespace mojak::core
