// The readings of a dictionary's phrases: each text that composing writes, split into words
// with the reading of each word that holds a kanji, worked out by MeCab in the context where
// the phrase stands in a sentence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/composition.h"
#include "mojak/analysis.h"
#include "mojak/mojak.h"

namespace mojak::analysis {

/// One text that composing writes: a phrase of section 0..6, or a predicate's joined form
/// (with its comma mark), in UTF-8, and its words, whose surfaces joined are the text.
struct PhraseReading {
  int section = 0;
  bool joined = false;
  std::string text;
  std::vector<Word> words;
};

/// What reading a dictionary came to.
struct ReadingReport {
  std::size_t texts = 0;                // texts read (each distinct text of a section once)
  std::size_t words = 0;                // their words
  std::size_t ruby_words = 0;           // words with a kanji and a reading
  std::size_t unknown_kanji_words = 0;  // words with a kanji that MeCab does not know: no ruby
  std::size_t without_context = 0;      // texts whose edge a context's morpheme crossed, read
                                        // without that context
};

/// Where a phrase of \a section (or its joined form) stands in the sentence in which it is
/// read: the text before it and after it.
struct PhraseContext {
  std::string_view before;
  std::string_view after;
};
PhraseContext context_of(int section, bool joined);

/// The words of \a phrase read with \a context around it: the morphemes that fall inside the
/// phrase. When a morpheme crosses the phrase's edge, it is read with the text after it only,
/// then alone (and \a report counts it).
std::vector<Word> read_phrase(const Analyzer& analyzer, std::string_view phrase,
                              PhraseContext context, ReadingReport* report = nullptr);

/// Gives each word of a predicate's \a joined form the reading of its \a plain form's word at the
/// same place when both have the same kanji, as far as the last (叩き after 叩く《たたく》 reads
/// たたき), so that a phrase reads one way in either form; the kana after it follow the joined
/// word's own.
void follow_plain_form(std::vector<Word>& joined, const std::vector<Word>& plain);

/// Every text of \a dictionary that composing writes, in section order, each distinct text of
/// a section once, MeCab's readings mended by the shipped reading fixes.
std::vector<PhraseReading> read_dictionary(const core::PreparedDictionary& dictionary,
                                           const Analyzer& analyzer,
                                           ReadingReport* report = nullptr);

/// The readings of \a texts, as composing looks them up; a text that the table form cannot
/// hold (a tab, a line end, 《 or 》) is left out.
Readings readings_of(std::vector<PhraseReading> texts);

}  // namespace mojak::analysis
