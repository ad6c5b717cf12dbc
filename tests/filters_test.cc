// The phrase filters: their fixed tables, each of the five checks with its memory and budget,
// the particle check's bound, and a whole run whose text the filters change.
#include "core/filters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "console/run.h"
#include "core/composer.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;
using C = PhraseCategory;

const std::string kComma = sjis("、");

std::string tails(const FilterMemory& m) {
  std::string all;
  for (const Tail& t : m.recent_predicate_tails) all += std::string(t.view()) + "|";
  return all;
}

bool passes(FilterMemory& m, C category, const std::string& candidate,
            const std::string& previous = "", const std::string& tt = kComma) {
  return check_candidate(m, category, candidate, previous, tt);
}

TEST(FilterTables, MatchTheirText) {
  EXPECT_EQ(ending_i, sjis("い"));
  const char* particles[] = {"べか", "べき", "べく", "べし", "しか", "ため", "には", "まで"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(particles_after_i[i], sjis(particles[i])) << i;
  const char* expressions[] = {"であ", "され", "とい", "と言", "でき", "もの"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(set_expressions[i], sjis(expressions[i])) << i;

  EXPECT_EQ(punctuation_set,
            sjis(" !?:;.,^~_/<>()[]{}｢｣｡､･'\"\t\n"
                 "　！？：；．，。、・…‥＾￣＿／＜＞（）［］「」〔〕｛｝〈〉《》『』【】“”‘’"));
  const unsigned char one_byte[] = {0x20, 0x21, 0x3F, 0x3A, 0x3B, 0x2E, 0x2C, 0x5E, 0x7E, 0x5F,
                                    0x2F, 0x3C, 0x3E, 0x28, 0x29, 0x5B, 0x5D, 0x7B, 0x7D, 0xA2,
                                    0xA3, 0xA1, 0xA4, 0xA5, 0x27, 0x22, 0x09, 0x0A};
  const unsigned char second[] = {0x40, 0x49, 0x48, 0x46, 0x47, 0x44, 0x43, 0x42, 0x41, 0x45,
                                  0x63, 0x64, 0x4F, 0x50, 0x51, 0x5E, 0x83, 0x84, 0x69, 0x6A,
                                  0x6D, 0x6E, 0x75, 0x76, 0x6B, 0x6C, 0x6F, 0x70, 0x71, 0x72,
                                  0x73, 0x74, 0x77, 0x78, 0x79, 0x7A, 0x67, 0x68, 0x65, 0x66};
  std::string listed;
  for (unsigned char b : one_byte) listed += static_cast<char>(b);
  for (unsigned char b : second) listed += std::string{'\x81', static_cast<char>(b)};
  EXPECT_EQ(punctuation_set, listed);
  EXPECT_EQ(punctuation_set.size(), 108u);
}

TEST(ParticleAfterI, RefusesAParticleRightAfterI) {
  struct Case {
    const char* what;
    C category;
    std::string previous, candidate;
    bool passes;
  } cases[] = {
      {"ため after い", C::Noun, sjis("高い"), sjis("ため息"), false},
      {"any category", C::Conjunctive, sjis("高い"), sjis("ために"), false},
      {"exactly a particle", C::SubjectMarker, sjis("古い思い"), sjis("には"), false},
      {"the last of the table", C::Adverbial, sjis("高い"), sjis("までに"), false},
      {"the end is read as bytes", C::SubjectMarker, sjis("奄｢"), sjis("しか"), false},
      {"no い before it", C::Noun, sjis("高く"), sjis("ため息"), true},
      {"shorter than four bytes", C::SubjectMarker, sjis("高い"), sjis("に"), true},
      {"particle not at the start", C::Noun, sjis("高い"), sjis("そのため"), true},
      {"first pick of the run", C::SubjectMarker, "", sjis("には"), true},
      {"one-byte previous phrase", C::SubjectMarker, "\xa2", sjis("には"), true},
  };
  for (const Case& c : cases) {
    FilterMemory m;
    begin_pick(m);
    EXPECT_EQ(passes(m, c.category, c.candidate, c.previous), c.passes) << c.what;
    EXPECT_EQ(m.conjunctive_budget + m.sentence_end_budget + m.expression_budget, 45) << c.what;
  }
}

TEST(ParticleAfterI, HasNoBudgetAndRecordsNothing) {
  FilterMemory m;
  begin_pick(m);
  for (int i = 0; i < 40; ++i) {
    ASSERT_FALSE(passes(m, C::Conjunctive, sjis("ため、"), sjis("高い"))) << i;
    ASSERT_FALSE(passes(m, C::TransitivePredicate, sjis("ためる"), sjis("高い"))) << i;
  }
  EXPECT_EQ(m.last_conjunctive_tail.view(), "");
  EXPECT_EQ(tails(m), "|||");
  EXPECT_EQ(m.conjunctive_budget, 15);
}

TEST(ConjunctiveTail, ComparesTheEndingWithoutMarks) {
  FilterMemory m;
  begin_pick(m);
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("ので")));
  EXPECT_FALSE(passes(m, C::Conjunctive, sjis("ので、")));  // cleaned: ので
  EXPECT_EQ(m.conjunctive_budget, 14);
  EXPECT_FALSE(passes(m, C::Conjunctive, sjis("「なので」")));
  EXPECT_EQ(m.conjunctive_budget, 13);
  EXPECT_TRUE(passes(m, C::Noun, sjis("ので")));  // other categories are not compared

  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("が、")));  // shorter than four bytes: its own tail
  EXPECT_EQ(m.last_conjunctive_tail.view(), sjis("が"));
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("けれども、")));
  EXPECT_EQ(m.last_conjunctive_tail.view(), sjis("ども"));
  EXPECT_FALSE(passes(m, C::Conjunctive, sjis("子ども")));

  // The comma mark in use is taken out, whatever it is.
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("のでね"), "", sjis("ね")));
  EXPECT_EQ(m.last_conjunctive_tail.view(), sjis("ので"));
}

TEST(ConjunctiveTail, OnlyMarksIsAnEmptyEnding) {
  FilterMemory m;
  begin_pick(m);
  EXPECT_FALSE(passes(m, C::Conjunctive, sjis("、。")));  // the empty tail of start-up
  EXPECT_EQ(m.conjunctive_budget, 14);
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("ので")));
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("、")));
  EXPECT_EQ(m.last_conjunctive_tail.view(), "");
}

TEST(ConjunctiveTail, GivesWayAfterFifteenRefusals) {
  FilterMemory m;
  begin_pick(m);
  ASSERT_TRUE(passes(m, C::Conjunctive, sjis("ので")));
  begin_pick(m);
  for (int i = 0; i < 15; ++i) ASSERT_FALSE(passes(m, C::Conjunctive, sjis("ので、"))) << i;
  EXPECT_EQ(m.conjunctive_budget, 0);
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("ので、")));
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("けれど")));  // neither refused nor recorded
  EXPECT_EQ(m.last_conjunctive_tail.view(), sjis("ので"));
  EXPECT_EQ(m.conjunctive_budget, 0);
  begin_pick(m);
  EXPECT_FALSE(passes(m, C::Conjunctive, sjis("ので")));
}

TEST(SentenceEndTail, RefusesTheLastEndingAndRecentPredicates) {
  FilterMemory m;
  begin_pick(m);
  EXPECT_TRUE(passes(m, C::TransitivePredicate, sjis("走る")));
  EXPECT_TRUE(passes(m, C::NounPredicate, sjis("本を読んだ")));
  EXPECT_TRUE(passes(m, C::TransitivePredicate, sjis("書く")));
  EXPECT_EQ(tails(m), sjis("走る|んだ|書く|"));

  begin_pick(m);
  EXPECT_FALSE(passes(m, C::SentenceEnd, sjis("飛んだ")));  // the second predicate's ending
  EXPECT_FALSE(passes(m, C::SentenceEnd, sjis("よく書く")));
  EXPECT_FALSE(passes(m, C::SentenceEnd, sjis("走る")));
  EXPECT_EQ(m.sentence_end_budget, 12);
  EXPECT_EQ(m.last_sentence_end_tail.view(), "");
  EXPECT_TRUE(passes(m, C::SentenceEnd, sjis("のだ")));
  EXPECT_FALSE(passes(m, C::SentenceEnd, sjis("ものだ")));
  EXPECT_EQ(m.sentence_end_budget, 11);
  // The ending is taken as stored, marks and all.
  EXPECT_TRUE(passes(m, C::SentenceEnd, sjis("のだ。")));
  EXPECT_EQ(m.last_sentence_end_tail.view(), sjis("だ。"));
  EXPECT_TRUE(passes(m, C::Conjunctive, sjis("だ。")));  // other categories are not compared
}

TEST(SentenceEndTail, GivesWayAfterFifteenRefusals) {
  FilterMemory m;
  begin_pick(m);
  ASSERT_TRUE(passes(m, C::SentenceEnd, sjis("らしい")));
  begin_pick(m);
  for (int i = 0; i < 15; ++i) ASSERT_FALSE(passes(m, C::SentenceEnd, sjis("らしい"))) << i;
  EXPECT_TRUE(passes(m, C::SentenceEnd, sjis("らしい")));
  EXPECT_TRUE(passes(m, C::SentenceEnd, sjis("のだ")));
  EXPECT_EQ(m.last_sentence_end_tail.view(), sjis("しい"));
  begin_pick(m);
  EXPECT_FALSE(passes(m, C::SentenceEnd, sjis("らしい")));
}

TEST(SetExpressions, RefusesOneSharedWithThePreviousPhrase) {
  struct Case {
    const char* what;
    C category;
    std::string previous, candidate;
    bool passes;
  } cases[] = {
      {"shared であ", C::NounPredicate, sjis("学生であり"), sjis("本である"), false},
      {"shared と言", C::Noun, sjis("と言う"), sjis("と言えば"), false},
      {"shared され", C::SubjectMarker, sjis("愛され"), sjis("されど"), false},
      {"only the previous phrase", C::Adverbial, sjis("できれば"), sjis("いつか"), true},
      {"only the candidate", C::Noun, sjis("猫"), sjis("もの"), true},
      {"different expressions", C::Noun, sjis("という"), sjis("もの"), true},
      {"bytes from a second byte on", C::Noun, sjis("奄ﾅあ"), sjis("であう"), true},
  };
  for (const Case& c : cases) {
    FilterMemory m;
    begin_pick(m);
    EXPECT_EQ(passes(m, c.category, c.candidate, c.previous), c.passes) << c.what;
    EXPECT_EQ(m.expression_budget, c.passes ? 15 : 14) << c.what;
  }
}

TEST(SetExpressions, OneRefusalCostsOneUnit) {
  FilterMemory m;
  begin_pick(m);
  EXPECT_FALSE(passes(m, C::Noun, sjis("であるもの"), sjis("宝もの")));
  EXPECT_EQ(m.expression_budget, 14);
}

TEST(SetExpressions, GiveWayAfterFifteenRefusals) {
  FilterMemory m;
  begin_pick(m);
  for (int i = 0; i < 15; ++i) ASSERT_FALSE(passes(m, C::Noun, sjis("もの"), sjis("宝もの"))) << i;
  EXPECT_TRUE(passes(m, C::Noun, sjis("もの"), sjis("宝もの")));
  EXPECT_EQ(m.expression_budget, 0);
  begin_pick(m);
  EXPECT_FALSE(passes(m, C::Noun, sjis("もの"), sjis("宝もの")));
}

TEST(SetExpressions, KeepWhatTheEarlierStepsRecorded) {
  FilterMemory m;
  begin_pick(m);
  // Passes the ending check, which records ので, and is then refused for its され.
  EXPECT_FALSE(passes(m, C::Conjunctive, sjis("されたので"), sjis("愛されて")));
  EXPECT_EQ(m.last_conjunctive_tail.view(), sjis("ので"));
  EXPECT_FALSE(passes(m, C::Conjunctive, sjis("ので、"), sjis("愛されて")));
  EXPECT_EQ(m.conjunctive_budget, 14);
  EXPECT_EQ(m.expression_budget, 14);

  // Three predicates refused for their であ shift the history before a fourth is accepted.
  const std::string previous = sjis("であろう");
  EXPECT_FALSE(passes(m, C::NounPredicate, sjis("であった"), previous));
  EXPECT_FALSE(passes(m, C::NounPredicate, sjis("であれば"), previous));
  EXPECT_FALSE(passes(m, C::NounPredicate, sjis("であろう"), previous));
  EXPECT_TRUE(passes(m, C::TransitivePredicate, sjis("走る"), previous));
  EXPECT_EQ(tails(m), sjis("れば|ろう|走る|"));
}

// A dictionary with the seven sections given, one item per entry.
std::string dictionary_with(const std::vector<std::vector<std::string>>& sections) {
  std::vector<std::string> lines;
  for (const auto& section : sections) {
    for (const std::string& item : section) lines.push_back(item);
    lines.push_back("@");
  }
  return testing::dictionary_file(lines);
}

// Runs \a pick in a child process that an alarm ends after ten seconds: a pick that never ends
// fails the test instead of hanging the suite. The child's answer is \a pick's.
void expect_bounded(const std::function<bool()>& pick) {
  EXPECT_EXIT(
      {
        alarm(10);
        std::_Exit(pick() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ParticleBound, APickEndsWhenEveryItemBeginsWithAParticle) {
  const auto prepared =
      testing::prepared_dictionary(dictionary_with({{"思い"},
                                                    {"には", "までが", "しかし", "ため"},
                                                    {"に"},
                                                    {"走る"},
                                                    {"だ"},
                                                    {"ので"},
                                                    {"のだ"}}));
  EXPECT_TRUE(prepared->facts.particles_unavoidable[index_of(C::SubjectMarker)]);
  EXPECT_FALSE(prepared->facts.particles_unavoidable[index_of(C::Noun)]);
  Composition c(*prepared, 0);
  c.current_facts = previous_facts(sjis("高い"));
  expect_bounded([&c] {
    const std::string_view picked = c.texts.text(pick_phrase(c, C::SubjectMarker));
    return picked == sjis("には") || picked == sjis("までが") || picked == sjis("しかし") ||
           picked == sjis("ため");
  });
}

TEST(ParticleBound, TheOneItemThatCanPassIsAlwaysTaken) {
  const auto prepared =
      testing::prepared_dictionary(dictionary_with({{"思い"},
                                                    {"には", "までが", "が", "しかし"},
                                                    {"に"},
                                                    {"走る"},
                                                    {"だ"},
                                                    {"ので"},
                                                    {"のだ"}}));
  EXPECT_FALSE(prepared->facts.particles_unavoidable[index_of(C::SubjectMarker)]);
  Composition c(*prepared, 0);
  expect_bounded([&c] {
    for (int i = 0; i < 50; ++i) {
      c.current_facts = previous_facts(sjis("高い"));
      if (c.texts.text(pick_phrase(c, C::SubjectMarker)) != sjis("が")) return false;
    }
    return true;
  });
}

// The nouns 古い思い (ending in い) and 宝もの (holding もの) meet a particle and a set
// expression; the sentence ends share an ending with the predicates.
const std::vector<std::vector<std::string>> kFixture = {
    {"古い思い", "宝もの"},   {"には", "が"},
    {"静かに", "ゆっくりと"}, {"本を読むのだ", "窓を閉める"},
    {"ものだ", "学生だ"},     {"ので", "けれど"},
    {"のだ", "らしい"},
};

TEST(FilteredRun, FiltersChangeTheText) {
  testing::FakePlatform platform;
  platform.clock = 64056;
  platform.typed = "dict\nout\n";
  platform.key_at_poll = 1;
  platform.disk["dict.mj1"] = dictionary_with(kFixture);
  ASSERT_EQ(console::run_program(platform, {"mojak"}), 0) << platform.out;
  // Draws k (15-bit) and what they decide, with each category of two items at k * 2 >> 15:
  //   3063 one clause; 12856 (39) no adverbial; 3278 subject;
  //   16359 古い思い; 6525 には, refused after い; 18491 が;
  //   17770 (54) no adverbial; 29068 (88) noun predicate;
  //   24768 宝もの; 9056 ものだ, its ending のだ remembered, then refused for sharing もの;
  //   32131 学生だ, ending 生だ; 12783 (39) sentence end;
  //   13152 のだ, refused: the remembered predicate ending; 26208 らしい; the full stop.
  // With every candidate let through, the same draws give 古い思いには宝もの学生だらしい。
  const std::string sentence = sjis("古い思いが宝もの学生だらしい。");
  EXPECT_EQ(platform.console, sentence);
  EXPECT_EQ(platform.disk["out"], testing::file_banner(platform.banner_time, "dict.mj1") +
                                      testing::crlf(sentence + "\n\n"));
}

TEST(FilteredRun, ThreeSentencesOfTheSameRun) {
  testing::FakePlatform platform;
  platform.clock = 64056;
  platform.typed = "dict\nout\n";
  platform.key_at_poll = 3;
  platform.disk["dict.mj1"] = dictionary_with(kFixture);
  ASSERT_EQ(console::run_program(platform, {"mojak"}), 0) << platform.out;
  // The endings persist across sentences; in the third, the sentence end is refused fifteen
  // times (らしい repeats the last sentence end, のだ the last predicate) and then let through.
  EXPECT_EQ(
      platform.console,
      sjis("古い思いが宝もの学生だらしい。"
           "宝ものが窓を閉め、静かに宝ものが窓を閉め、ゆっくりと窓を閉め、ゆっくりと本を読むのだ。"
           "宝ものがゆっくりと窓を閉めるので宝もの学生で、古い思いが窓を閉めるけれど"
           "窓を閉めるので静かに本を読むのだらしい。"));
}

}  // namespace
}  // namespace mojak::core
