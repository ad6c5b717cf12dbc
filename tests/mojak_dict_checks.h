// Checks of a dictionary that mojak-dict built, by analysing what it composes with MeCab: the
// tests run them on small fixtures, tests/mojak_dict_measure on large sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mojak/analysis.h"

namespace mojak::testing {

/// What MeCab finds in the paragraphs a dictionary composes.
struct ComposedFindings {
  long morphemes = 0;
  long unknown = 0;          // morphemes that MeCab's dictionary does not hold
  long shared_runs = 0;      // runs of 9 morphemes that a source sentence holds too
  std::string first_shared;  // the first such run, its surfaces between |
};
/// Composes \a paragraphs paragraphs from \a dictionary (the file's bytes) with \a seed,
/// analyses them sentence by sentence and compares them with the sentences of \a sources (UTF-8
/// text, cut as mojak-dict cuts it).
ComposedFindings check_composed(const Analyzer& analyzer, const std::string& dictionary,
                                const std::vector<std::string>& sources, int paragraphs,
                                std::uint32_t seed);

/// How every predicate of a dictionary reads when the composer joins it to the next clause.
struct JoinFindings {
  int predicates = 0;
  int continuative = 0;
  int strict = 0;                   // without the copula's で (see check_joins())
  std::vector<std::string> others;  // the joined clauses that do not read as continuative
};
/// A joined predicate reads as continuative when, analysed in a sentence (after a subject, and
/// a noun for a noun predicate), the morpheme before its comma is in a continuative form
/// (連用形, 連用テ接続, 連用ニ接続...) or is the particle て or で; or it is the で of the copula:
/// the plain form, read in the same place, has だ as an auxiliary where the joined form has で.
JoinFindings check_joins(const Analyzer& analyzer, const std::string& dictionary);

/// The phrases of each of the seven sections of a UTF-8 dictionary file.
std::vector<std::vector<std::string>> sections_of(const std::string& dictionary);

}  // namespace mojak::testing
