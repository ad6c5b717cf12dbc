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

namespace mojak::analysis {

/// A word of a phrase: its surface and, when it holds a kanji, its reading in hiragana (empty
/// when it holds none, or when MeCab does not know the word).
struct PhraseWord {
  std::string surface;
  std::string reading;
};

/// One text that composing writes: a phrase of section 0..6, or a predicate's joined form
/// (with its comma mark), in UTF-8, and its words, whose surfaces joined are the text.
struct PhraseReading {
  int section = 0;
  bool joined = false;
  std::string text;
  std::vector<PhraseWord> words;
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
std::vector<PhraseWord> read_phrase(const Analyzer& analyzer, std::string_view phrase,
                                    PhraseContext context, ReadingReport* report = nullptr);

/// Every text of \a dictionary that composing writes, in section order, each distinct text of
/// a section once.
std::vector<PhraseReading> read_dictionary(const core::PreparedDictionary& dictionary,
                                           const Analyzer& analyzer,
                                           ReadingReport* report = nullptr);

}  // namespace mojak::analysis
