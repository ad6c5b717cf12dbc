// Building a dictionary from documents: the steps of build_dictionary() that need no analyser,
// each over text or over morphemes, so that they are tested on their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mojak/analysis.h"

namespace mojak::analysis {

/// The sections of a dictionary file, in file order.
enum Section : int {
  kNoun,
  kSubjectMarker,
  kAdverbial,
  kTransitivePredicate,
  kNounPredicate,
  kConjunctive,
  kSentenceEnd,
  kSectionCount
};

/// The longest phrase kept, in morphemes; and the longest run of a source sentence that may
/// stand in the dictionary or in what it composes.
inline constexpr int kMostMorphemes = 8;

/// What a style brings of its own: the phrases of the three sections that no document gives,
/// and the setting lines.
struct StylePhrases {
  std::vector<std::string> subject_markers;
  std::vector<std::string> conjunctives;
  std::vector<std::string> sentence_ends;
  std::vector<std::string> settings;  // directive lines, each with its comment
  std::string name;                   // as the header names the style, in Japanese
};
/// The phrases and settings of "plain" or "polite"; Error invalid_argument for another name.
const StylePhrases& style_phrases(std::string_view style);

/// \a line with the ruby of e-text archives taken out: ｜ and 《reading》, and a reading in
/// brackets, (かな) or （かな）, that follows a kanji.
std::string strip_ruby(std::string_view line);
/// Whether at least half of the characters of \a line that are not blanks are Japanese (kana,
/// kanji, Japanese punctuation).
bool mostly_japanese(std::string_view line);
/// Whether \a text is made of kana and kanji only (a phrase of ours holds nothing else).
bool kana_and_kanji(std::string_view text);

/// The sentences of a document in UTF-8: the lines of a paragraph joined (blanks at their ends
/// dropped), cut after 。！？; lines that are mostly not Japanese are dropped and counted.
struct Sentences {
  std::vector<std::string> sentences;
  int lines = 0;
  int foreign_lines = 0;
  int invalid_lines = 0;  // not UTF-8
};
Sentences split_sentences(std::string_view text);

/// A phrase that a sentence gives: its section, its text and the morphemes it is made of (the
/// surfaces as they stand in the text, which may differ from the source at its end).
struct Candidate {
  Section section = kNoun;
  std::string text;
  std::vector<std::string> morphemes;
};
/// The phrases of the four sections that documents fill, found in one analysed sentence:
/// nouns with their modifiers, adverbs and nouns with で/に/から, an object with を and a verb
/// in its plain form, and after a noun が with an adjective or a な-adjective and だ, or の with
/// a noun and だ.
std::vector<Candidate> find_phrases(const std::vector<Morpheme>& sentence);

/// What a phrase is to the composer, which decides what may stand next to it: a predicate
/// joined to the next clause is a piece of its own, and so is the full stop.
enum class Piece {
  noun,
  subject_marker,
  adverbial,
  predicate,
  noun_predicate,
  conjunctive,
  sentence_end,
  joined_predicate,
  joined_noun_predicate,
  full_stop,
};
inline constexpr int kPieceKinds = 10;
/// Whether the composer may write \a after right after \a before.
bool follows(Piece before, Piece after);

/// Source sentences as runs of morpheme numbers, and the search for phrases that, placed side
/// by side as the composer places them, give back more than kMostMorphemes morphemes of one.
class SourceRuns {
 public:
  /// Adds one source sentence by its surfaces.
  void add(const std::vector<std::string>& surfaces);
  /// The phrases (each by its surfaces, and its kind) to leave out so that no source run of
  /// more than kMostMorphemes morphemes can be made of phrases that the composer may write side
  /// by side: the lowest ranked (highest index) phrase of each such run that \a removable
  /// allows, until none is left. A phrase may stand at either end of a run by a part of itself.
  std::vector<std::size_t> copied(const std::vector<std::vector<std::string>>& phrases,
                                  const std::vector<Piece>& pieces,
                                  const std::vector<bool>& removable) const;

 private:
  std::uint32_t id_of(const std::string& surface);
  std::uint32_t find_id(const std::string& surface) const;
  std::unordered_map<std::string, std::uint32_t> ids_;
  std::vector<std::uint32_t> tokens_;  // every sentence, each followed by kEnd
  std::vector<std::size_t> starts_;    // where each sentence begins
};

}  // namespace mojak::analysis
