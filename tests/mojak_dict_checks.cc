// Checks of a dictionary that mojak-dict built, by analysing what it composes with MeCab.
#include "mojak_dict_checks.h"

#include <functional>
#include <sstream>
#include <unordered_set>

#include "analysis/build_dictionary.h"
#include "core/encoding.h"
#include "core/picker.h"

namespace mojak::testing {
namespace {

// A shared stretch longer than this counts once for each window of 9 in it: 12 morphemes in common
// give 12 - 9 + 1 = 4 runs.
constexpr std::size_t kRun = 9;

// The caller must make sure that at + kRun <= m.size(), as nothing here checks it. The bar after
// each surface keeps different cuts of the same text apart: ab|c| is not a|bc|.
std::string run_key(const std::vector<Morpheme>& m, std::size_t at) {
  std::string key;
  for (std::size_t i = at; i < at + kRun; ++i) key += m[i].surface + "|";
  return key;
}

}  // namespace

std::vector<std::vector<std::string>> sections_of(const std::string& dictionary) {
  std::vector<std::vector<std::string>> sections(1);
  // A byte-order mark left in place would hide the ' of a comment on the first line, which would
  // then count as a phrase.
  std::istringstream lines(dictionary.starts_with("\xef\xbb\xbf") ? dictionary.substr(3)
                                                                  : dictionary);
  std::string line;
  // Each @ line opens the next section, so the seventh @ makes an eighth entry and ends the
  // reading.
  while (sections.size() <= 7 && std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '\'' || line[0] == '/' || line[0] == '-') continue;
    if (line[0] == '@') {
      sections.emplace_back();
    } else {
      sections.back().push_back(line);
    }
  }
  // Drops that eighth entry, or pads a short file with empty sections, so that callers can index 0
  // to 6 unchecked.
  sections.resize(7);
  return sections;
}

ComposedFindings check_composed(const Analyzer& analyzer, const std::string& dictionary,
                                const std::vector<std::string>& sources, int paragraphs,
                                std::uint32_t seed) {
  // Holds hashes, not the runs themselves: a collision could add a false hit but never hide a real
  // one.
  std::unordered_set<std::size_t> source_runs;
  for (const std::string& source : sources) {
    for (const std::string& sentence : analysis::split_sentences(source).sentences) {
      const std::vector<Morpheme> m = analyzer.parse(sentence);
      // Windows stay inside one sentence; one of fewer than 9 morphemes gives none.
      for (std::size_t i = 0; i + kRun <= m.size(); ++i)
        source_runs.insert(std::hash<std::string>{}(run_key(m, i)));
    }
  }
  ComposedFindings found;
  const Dictionary d = Dictionary::parse(dictionary);
  compose(d, Length::paragraphs(paragraphs), seed, Encoding::utf8, [&](std::string_view paragraph) {
    for (const std::string& sentence : analysis::split_sentences(paragraph).sentences) {
      const std::vector<Morpheme> m = analyzer.parse(sentence);
      for (const Morpheme& one : m) {
        ++found.morphemes;
        if (one.unknown) ++found.unknown;
      }
      for (std::size_t i = 0; i + kRun <= m.size(); ++i) {
        const std::string key = run_key(m, i);
        if (!source_runs.count(std::hash<std::string>{}(key))) continue;
        if (found.shared_runs++ == 0) found.first_shared = key;
      }
    }
  });
  return found;
}

JoinFindings check_joins(const Analyzer& analyzer, const std::string& dictionary) {
  const std::vector<std::vector<std::string>> sections = sections_of(dictionary);
  const std::string noun = sections[0].empty() ? "ファイル" : sections[0].front();
  JoinFindings found;
  for (int section : {3, 4}) {
    for (const std::string& predicate : sections[section]) {
      std::string sjis = core::utf8_to_shift_jis(predicate).value();
      // The rules match Shift-JIS bytes, hence the conversion. A row counts from 1, and without
      // one the predicate keeps its ending and takes し.
      const int row = core::join_rule_for(sjis);
      if (row > 0) {
        const core::JoinRule& rule = core::kJoinRules[row - 1];
        sjis.resize(sjis.size() - rule.ending.size());
        sjis += rule.replacement;
      } else {
        sjis += "\x82\xb5";  // し
      }
      // A phrase of section 4 begins with its particle, as が必要だ does, and needs a noun before it
      // to be analysed.
      const std::string clause = (section == 4 ? noun : "") + core::shift_jis_to_utf8(sjis);
      const std::string sentence = "それは" + clause + "、処理を終える。";
      const std::vector<Morpheme> m = analyzer.parse(sentence);
      ++found.predicates;
      // The comma that the join wrote: the first after the subject.
      std::size_t comma = 1;
      while (comma < m.size() && m[comma].surface != "、") ++comma;
      // Without a comma there is no morpheme to judge, and the clause goes to the others.
      const Morpheme* before = comma < m.size() ? &m[comma - 1] : nullptr;
      const bool strict = before && (before->conjugation_form.starts_with("連用") ||
                                     ((before->surface == "て" || before->surface == "で") &&
                                      before->pos == "助詞" && before->pos_detail1 == "接続助詞"));
      // IPADIC reads the で that the copula だ becomes as a case particle unless ある follows:
      // it counts when the plain form, read in the same place, ends with the copula there.
      bool copula = false;
      if (!strict && before && before->surface == "で") {
        const std::string plain_clause = (section == 4 ? noun : "") + predicate;
        const std::vector<Morpheme> p =
            analyzer.parse("それは" + plain_clause + "、処理を終える。");
        // Equal sizes come first: they keep p[comma - 1] in range and let the two readings be
        // compared place by place.
        copula =
            p.size() == m.size() && p[comma - 1].surface == "だ" && p[comma - 1].pos == "助動詞";
        for (std::size_t i = 0; copula && i + 1 < comma; ++i) copula = p[i].surface == m[i].surface;
      }
      if (strict) ++found.strict;
      // Each predicate ends up in exactly one of continuative and others; strict counts a part of
      // the former.
      if (strict || copula) {
        ++found.continuative;
      } else {
        found.others.push_back(clause + "、");
      }
    }
  }
  return found;
}

}  // namespace mojak::testing
