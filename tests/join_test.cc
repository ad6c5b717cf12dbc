// The continuative join: its 29 ending rules, tried longest first, and the "し" fallback.
#include <gtest/gtest.h>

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

TEST(Join, TheTableReadsAsWritten) {
  const char* rows[kJoinRuleCount][2] = {
      {"しない", "せず"},   {"はない", "はなく"}, {"がない", "がなく"}, {"にない", "になく"},
      {"ている", "ており"}, {"でいる", "でおり"}, {"する", "し"},       {"ずる", "じ"},
      {"ある", "あり"},     {"える", "え"},       {"げる", "げ"},       {"ぜる", "ぜ"},
      {"める", "め"},       {"れる", "れ"},       {"言う", "言い"},     {"いう", "いい"},
      {"入る", "入り"},     {"見る", "見て"},     {"出る", "出て"},     {"得る", "得て"},
      {"しい", "しく"},     {"あう", "あい"},     {"合う", "合い"},     {"だ", "で"},
      {"く", "き"},         {"つ", "ち"},         {"む", "み"},         {"ぐ", "ぎ"},
      {"ぶ", "び"},
  };
  for (int i = 0; i < kJoinRuleCount; ++i) {
    EXPECT_EQ(kJoinRules[i].ending, sjis(rows[i][0])) << "row " << i + 1;
    EXPECT_EQ(kJoinRules[i].replacement, sjis(rows[i][1])) << "row " << i + 1;
  }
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
