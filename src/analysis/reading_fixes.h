// Readings that MeCab gets wrong, put right after it has read a phrase: a table of runs of words
// as they should read, compiled into the library (reading_fixes.tsv).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mojak/mojak.h"

namespace mojak::analysis {

/// A run of words as it should read; \a text is their surfaces joined.
struct ReadingFix {
  std::string text;
  std::vector<Word> words;
};

/// The fixes of \a table: one a line, its words apart by tabs, each its surface or
/// surface《reading》 (the whole word's reading); lines beginning with # and empty lines are
/// skipped. Error invalid_argument, with \a name and the line, on an empty word, a word with a
/// kanji and no reading, or a reading on a word without a kanji.
std::vector<ReadingFix> parse_reading_fixes(std::string_view table, const std::string& name);

/// The fixes this library ships.
const std::vector<ReadingFix>& shipped_reading_fixes();

/// Replaces each run of \a words that spells a fix's text, from the start of one word to the end
/// of another, by the fix's words; the fixes are tried in their order.
void apply_reading_fixes(std::vector<Word>& words, const std::vector<ReadingFix>& fixes);

}  // namespace mojak::analysis
