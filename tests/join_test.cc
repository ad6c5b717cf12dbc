// The continuative join: its 29 ending rules, tried longest first, and the "し" fallback.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/composer.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

std::string joined(std::string_view phrase, std::string_view tt = "\x81\x41" /* 、 */) {
  PhraseBuffer buffer;
  buffer.assign(phrase);
  join_in_place(buffer, join_rule_for(phrase), tt);
  return std::string(buffer.view());
}

// join_rules.tsv is the table for the tools that read it: UTF-8, a header line, then one row
// per rule, ending and replacement, in the order they are tried.
TEST(Join, TheTableIsTheOneTheToolsRead) {
  std::ifstream in(MOJAK_SOURCE_DIR "/src/core/join_rules.tsv", std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "ending\treplacement");
  int row = 0;
  while (std::getline(in, line)) {
    SCOPED_TRACE(line);
    ASSERT_LT(row, kJoinRuleCount) << "more rows than the program has";
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(kJoinRules[row].ending, sjis(line.substr(0, tab))) << "row " << row + 1;
    EXPECT_EQ(kJoinRules[row].replacement, sjis(line.substr(tab + 1))) << "row " << row + 1;
    ++row;
  }
  EXPECT_EQ(row, kJoinRuleCount);
}

TEST(Join, EveryRowRewritesAPhraseLongerThanItsEnding) {
  // One phrase per row, with a word in front so the rule may apply.
  const char* cases[kJoinRuleCount][2] = {
      {"勉強しない", "勉強せず、"},
      {"暇はない", "暇はなく、"},
      {"金がない", "金がなく、"},
      {"家にない", "家になく、"},
      {"走っている", "走っており、"},
      {"遊んでいる", "遊んでおり、"},
      {"研究する", "研究し、"},
      {"重んずる", "重んじ、"},
      {"本がある", "本があり、"},
      {"考える", "考え、"},
      {"投げる", "投げ、"},
      {"混ぜる", "混ぜ、"},
      {"始める", "始め、"},
      {"忘れる", "忘れ、"},
      {"物を言う", "物を言い、"},
      {"という", "といい、"},
      {"風呂に入る", "風呂に入り、"},
      {"夢を見る", "夢を見て、"},
      {"外に出る", "外に出て、"},
      {"知識を得る", "知識を得て、"},
      {"美しい", "美しく、"},
      {"話しあう", "話しあい、"},
      {"話し合う", "話し合い、"},
      {"学生だ", "学生で、"},
      {"書く", "書き、"},
      {"待つ", "待ち、"},
      {"読む", "読み、"},
      {"泳ぐ", "泳ぎ、"},
      {"遊ぶ", "遊び、"},
  };
  for (int i = 0; i < kJoinRuleCount; ++i) {
    EXPECT_EQ(join_rule_for(sjis(cases[i][0])), i + 1) << cases[i][0];
    EXPECT_EQ(joined(sjis(cases[i][0])), sjis(cases[i][1])) << cases[i][0];
  }
}

TEST(Join, PhrasesNoRuleFits) {
  struct Case {
    std::string phrase, result;
  } cases[] = {
      {sjis("しない"), sjis("しないし、")},  // six-byte rules need more than six bytes
      {sjis("する"), sjis("するし、")},      // four-byte rules need more than four
      {sjis("見る"), sjis("見るし、")},
      {sjis("高い"), sjis("高いし、")},  // い is no two-byte ending
      {sjis("だ"), sjis("だし、")},      // two-byte rules need more than two
      {"", sjis("し、")},
      {sjis("ｱする"), sjis("ｱし、")},  // lengths are bytes: 5 > 4
      // The ending is compared as bytes: 奄ｾ ends with the bytes of だ.
      {"\x89\x82\xbe", std::string("\x89\x82\xc5") + sjis("、")},
  };
  for (const Case& c : cases) EXPECT_EQ(joined(c.phrase), c.result);
}

TEST(Join, TheCommaMarkIsAppendedWhole) {
  EXPECT_EQ(joined(sjis("書く"), ""), sjis("書き"));
  EXPECT_EQ(joined(sjis("高い"), ""), sjis("高いし"));
  EXPECT_EQ(joined(sjis("書く"), sjis("……、")), sjis("書き……、"));
}

}  // namespace
}  // namespace mojak::core
