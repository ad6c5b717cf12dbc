// Checks on the polite dictionary that the build makes from data/polite.txt: its sections and
// settings, predicates that all join by a row of the table, and polite forms only at sentence ends.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "core/loader.h"
#include "core/picker.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

std::string polite_bytes() {
  std::ifstream file(MOJAK_POLITE_DICTIONARY, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << MOJAK_POLITE_DICTIONARY;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The endings that the dictionary's header promises every sentence ends with: the words of its
// comment line "' 丁寧な語尾: ...".
std::vector<std::string> listed_endings(const std::string& bytes) {
  const std::string label = sjis("' 丁寧な語尾:");
  std::istringstream lines(bytes);
  std::string line;
  std::vector<std::string> endings;
  while (std::getline(lines, line)) {
    if (!line.starts_with(label)) continue;
    if (line.ends_with('\r')) line.pop_back();
    std::istringstream words(line.substr(label.size()));
    for (std::string word; words >> word;) endings.push_back(word);
  }
  return endings;
}

class PoliteDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StringSource source(polite_bytes());
    loaded = load_dictionary(source, [this](const DirectiveWarning& refused) {
      warnings.push_back(std::string(refused.text));
    });
  }
  std::vector<std::string_view> phrases(PhraseCategory category) const {
    const Dictionary& d = loaded.dictionary;
    std::vector<std::string_view> result;
    for (int i = d.category_first[index_of(category)]; i <= d.category_last[index_of(category)];
         ++i)
      result.push_back(d.item(i));
    return result;
  }
  std::vector<std::string_view> predicates() const {
    std::vector<std::string_view> result = phrases(PhraseCategory::TransitivePredicate);
    const std::vector<std::string_view> noun = phrases(PhraseCategory::NounPredicate);
    result.insert(result.end(), noun.begin(), noun.end());
    return result;
  }

  LoadedDictionary loaded;
  std::vector<std::string> warnings;
};

TEST_F(PoliteDictionary, HoldsEnoughPhrasesAndLoadsWithoutWarnings) {
  struct Case {
    PhraseCategory category;
    int minimum;
  } cases[] = {
      {PhraseCategory::Noun, 150},          {PhraseCategory::SubjectMarker, 8},
      {PhraseCategory::Adverbial, 80},      {PhraseCategory::TransitivePredicate, 150},
      {PhraseCategory::NounPredicate, 100}, {PhraseCategory::Conjunctive, 30},
      {PhraseCategory::SentenceEnd, 30},
  };
  for (const Case& c : cases) {
    EXPECT_GE(loaded.dictionary.category_size[index_of(c.category)], c.minimum)
        << "category " << index_of(c.category);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // Every sentence takes a sentence end, which is where its politeness lies.
  EXPECT_EQ(loaded.settings.bm, 100);
}

// A predicate that no row fits gets し, and every polite form (です, ます, ました, ません,
// でしょう) is such a predicate: so each predicate has a row of its own, and is plain.
TEST_F(PoliteDictionary, EveryPredicateJoinsByARowAndEveryRowIsUsed) {
  std::set<int> rows;
  const std::vector<std::string_view> list = predicates();
  for (std::size_t n = 0; n < list.size(); ++n) {
    const int row = join_rule_for(list[n]);
    EXPECT_NE(row, 0) << "predicate " << n + 1 << " would get " << sjis("し");
    rows.insert(row);
  }
  for (int row = 1; row <= kJoinRuleCount; ++row) EXPECT_TRUE(rows.count(row)) << "row " << row;
}

TEST_F(PoliteDictionary, SentenceEndsEndPolitelyAfterAPlainPredicate) {
  const std::vector<std::string> endings = listed_endings(polite_bytes());
  ASSERT_FALSE(endings.empty()) << "the header lists no polite endings";
  // A conjunctive phrase or a sentence end follows a plain predicate, which ます and its forms
  // never follow, nor です after a verb (提供するです); でしょう may.
  const std::vector<std::string> never_first = {sjis("ます"), sjis("まし"), sjis("ませ"),
                                                sjis("です"), sjis("でした")};
  for (PhraseCategory category : {PhraseCategory::Conjunctive, PhraseCategory::SentenceEnd}) {
    const std::vector<std::string_view> list = phrases(category);
    for (std::size_t n = 0; n < list.size(); ++n) {
      for (const std::string& form : never_first)
        EXPECT_FALSE(list[n].starts_with(form))
            << "phrase " << n + 1 << " of category " << index_of(category);
    }
  }
  const std::vector<std::string_view> ends = phrases(PhraseCategory::SentenceEnd);
  for (std::size_t n = 0; n < ends.size(); ++n) {
    bool polite = false;
    for (const std::string& ending : endings) polite = polite || ends[n].ends_with(ending);
    EXPECT_TRUE(polite) << "sentence end " << n + 1;
  }
}

}  // namespace
}  // namespace mojak::core
