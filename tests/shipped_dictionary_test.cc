// Checks on the dictionary that the build makes from data/mojak.txt: its sections and their
// sizes, predicates whose continuative forms come out right, and a long run that composes from it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "console/files.h"
#include "console/run.h"
#include "core/encoding.h"
#include "core/picker.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::FakePlatform;
using testing::sjis;

std::string shipped_bytes() {
  std::ifstream file(MOJAK_SHIPPED_DICTIONARY, std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << MOJAK_SHIPPED_DICTIONARY;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Counts the phrase lines before the seventh section end, straight from the file's lines.
int phrase_lines(const std::string& bytes) {
  std::istringstream lines(bytes);
  std::string line;
  int phrases = 0, section_ends = 0;
  while (section_ends < 7 && std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '\'' || line[0] == '/' || line[0] == '-') continue;
    if (line[0] == '@') {
      ++section_ends;
    } else {
      ++phrases;
    }
  }
  EXPECT_EQ(section_ends, 7);
  return phrases;
}

class ShippedDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    load_dictionary(run, std::make_unique<testing::StringSource>(shipped_bytes()));
  }
  std::vector<std::string_view> phrases(PhraseCategory category) const {
    const Dictionary& d = run.prepared->dictionary;
    std::vector<std::string_view> result;
    for (int i = d.category_first[index_of(category)]; i <= d.category_last[index_of(category)];
         ++i)
      result.push_back(d.item(i));
    return result;
  }

  FakePlatform platform;
  mojak::console::Run run{platform};
};

TEST_F(ShippedDictionary, EverySectionHoldsEnoughPhrases) {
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
    EXPECT_GE(run.prepared->dictionary.category_size[index_of(c.category)], c.minimum)
        << "category " << index_of(c.category);
  }
  EXPECT_EQ(run.prepared->dictionary.item_count, phrase_lines(shipped_bytes()));
}

TEST_F(ShippedDictionary, PredicatesReachEveryJoinRow) {
  std::set<int> rows;
  for (PhraseCategory category :
       {PhraseCategory::TransitivePredicate, PhraseCategory::NounPredicate}) {
    for (std::string_view phrase : phrases(category)) rows.insert(join_rule_for(phrase));
  }
  for (int row = 1; row <= kJoinRuleCount; ++row) EXPECT_TRUE(rows.count(row)) << "row " << row;
}

// The join appends "し" to a predicate that no rule fits. That reads right only after an ending
// in い (高いし、 知らないし、); a verb such as 走る or 買う would come out as 走るし、.
TEST_F(ShippedDictionary, PredicatesThatNoRuleFitsEndInI) {
  const std::string i = sjis("い");
  for (PhraseCategory category :
       {PhraseCategory::TransitivePredicate, PhraseCategory::NounPredicate}) {
    const std::vector<std::string_view> list = phrases(category);
    for (std::size_t n = 0; n < list.size(); ++n) {
      if (join_rule_for(list[n]) == 0) {
        EXPECT_TRUE(list[n].ends_with(i))
            << "phrase " << n + 1 << " of category " << index_of(category);
      }
    }
  }
}

// A long run with a fixed clock: loading (its settings included) and composition print nothing
// on standard output beyond the prompts, the count report and the paragraph breaks.
TEST(ShippedDictionaryRun, ComposesAtLengthWithoutWarnings) {
  const std::string bytes = shipped_bytes();
  FakePlatform platform;
  platform.clock = 0x2f1d;
  platform.disk["shipped.mj1"] = bytes;
  platform.typed = "shipped\nout\n";
  const int sentences = 4000;
  platform.key_at_poll = sentences;

  ASSERT_EQ(console::run_program(platform, {"mojak"}), 0);

  const std::string head = std::string("\x1b[2J") + testing::screen_banner() +
                           sjis("辞書ファイル名＝") + "\n" + std::to_string(phrase_lines(bytes)) +
                           sjis("個の語句を読み込みました\n\n") + sjis("出力ファイル名＝");
  ASSERT_TRUE(platform.out.starts_with(head)) << platform.out.substr(0, 400);
  EXPECT_EQ(platform.out.find_first_not_of('\n', head.size()), std::string::npos)
      << platform.out.substr(head.size(), 400);

  // Every sentence ends with the full-stop mark; no phrase of the dictionary holds one.
  const std::string full_stop = sjis("。"), comma = sjis("、");
  int stops = 0, commas = 0;
  const std::string& text = platform.console;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t width = is_lead_byte(static_cast<unsigned char>(text[at])) ? 2 : 1;
    const std::string_view character(text.data() + at, std::min(width, text.size() - at));
    stops += character == full_stop;
    commas += character == comma;
    at += width;
  }
  EXPECT_EQ(stops, sentences);
  EXPECT_GT(commas, sentences / 2);
}

}  // namespace
}  // namespace mojak::core
