// Whole runs in the test process: start-up, the clause template, paragraphs, the poll and the
// ending, compared byte for byte on every channel.
#include <gtest/gtest.h>

#include "console/run.h"
#include "core/composer.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::crlf;
using testing::dictionary_file;
using testing::FakePlatform;
using testing::file_banner;
using testing::screen_banner;
using testing::sjis;

TEST(ClauseCount, DrawnBetweenTheBounds) {
  struct Case {
    int mn, mx, k, count;
  } cases[] = {
      {1, 5, 0, 1},     {1, 5, 6553, 1},    {1, 5, 6554, 2},        {1, 5, 32767, 5},
      {3, 3, 0, 3},     {3, 3, 32767, 3},   {1, 1, 32767, 1},       {5, 2, 0, 5},
      {5, 2, 1, 4},     {5, 2, 16384, 4},   {5, 2, 16385, 3},  // mx below mn
      {5, 2, 32767, 3}, {100, 1, 32767, 2}, {100, 100, 32767, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clause_count(c.mn, c.mx, c.k), c.count) << c.mn << " " << c.mx << " k=" << c.k;
}

// One phrase a section: the text depends only on which slots the draws let through.
std::vector<std::string> one_phrase_each() {
  return {"猫", "@",        "が", "@",    "静かに", "@",      "本を読む",
          "@",  "に見える", "@",  "ので", "@",      "そうだ", "@"};
}

struct WholeRun {
  FakePlatform platform;
  int status = -1;

  void run(std::vector<std::string> arguments = {"mojak"}) {
    status = console::run_program(platform, arguments);
  }
};

std::string prompts_and_report(int phrases) {
  return sjis("辞書ファイル名＝") + "\n" + std::to_string(phrases) +
         sjis("個の語句を読み込みました") + "\n\n" + sjis("出力ファイル名＝");
}

TEST(WholeRun, OneSentenceThenAKey) {
  // Seed 1. Worked out from the generator's values (k, percent):
  //  1 f=.514: 1 + ⌊5 × .514⌋ = 3 clauses.
  //  clause 1: 17 > 70 no adverbial; 30, subject forced: 猫 が (draws 4, 5); 17 no adverbial;
  //    70 ≥ 50: noun predicate, 猫 (8) に見える (9); 12 < 50: written as is, then ので (11).
  //  clause 2: 38 no; 27 ≤ 60 no subject; 36 no; 98: 猫 (16) に見える (17); 64 ≥ 50: joined.
  //  clause 3: 76 > 70: 静かに (20); 82 > 60: 猫 (22) が (23); 31 no; 34 < 50: 本を読む (26);
  //    last clause: the predicate, 51 ≥ 50 no sentence end, then 。.
  WholeRun w;
  w.platform.clock = 1;
  w.platform.typed = "dict\nout.txt\n";
  w.platform.disk["dict.mj1"] = dictionary_file(one_phrase_each());
  w.platform.key_at_poll = 1;
  w.run();

  const std::string text = sjis("猫が猫に見えるので猫に見え、静かに猫が本を読む。");
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.platform.out, "\x1b[2J" + screen_banner() + prompts_and_report(7) + "\n\n");
  EXPECT_EQ(w.platform.console, text);
  EXPECT_EQ(w.platform.screen, "\x1b[2J" + screen_banner() + prompts_and_report(7) + text + "\n\n");
  EXPECT_EQ(w.platform.disk["out.txt"],
            file_banner(w.platform.banner_time, "dict.mj1") + crlf(text + "\n\n"));
  EXPECT_EQ(w.platform.polls, 1);
  EXPECT_EQ(w.platform.composition_entered, 1);
  EXPECT_FALSE(w.platform.composition_mode) << "the keyboard is restored at the end";
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

TEST(WholeRun, EverySixthSentenceEndsAParagraph) {
  // A key at the eighth poll: six sentences, a paragraph break, two more sentences, then the
  // closing line feeds. Every sentence ends with one 。 and the dictionary holds no other.
  WholeRun w;
  w.platform.clock = 4242;
  w.platform.typed = "dict\nout\n";
  w.platform.disk["dict.mj1"] = dictionary_file(one_phrase_each());
  w.platform.key_at_poll = 8;
  w.platform.disk["out"] = "kept\r\n";
  w.run();
  ASSERT_EQ(w.status, 0);
  const std::string stop = sjis("。");
  const std::string& file = w.platform.disk["out"];
  ASSERT_TRUE(file.starts_with("kept\r\n" + file_banner(w.platform.banner_time, "dict.mj1")))
      << "a run appends to what the file held";
  const std::string text = file.substr(6 + file_banner(w.platform.banner_time, "dict.mj1").size());
  const std::size_t brk = text.find("\r\n\r\n");
  ASSERT_NE(brk, std::string::npos);
  EXPECT_EQ(count(text.substr(0, brk), stop), 6u);
  EXPECT_TRUE(text.substr(0, brk).ends_with(stop));
  const std::string rest = text.substr(brk + 4);
  EXPECT_EQ(count(rest, stop), 2u);
  EXPECT_TRUE(rest.ends_with(stop + "\r\n\r\n"));
  EXPECT_EQ(count(rest, "\r\n"), 2u) << "a cut-short paragraph gets only the closing text";
  std::string phrases_only = text;
  std::erase(phrases_only, '\r');
  std::erase(phrases_only, '\n');
  EXPECT_EQ(w.platform.console, phrases_only) << "line feeds go to standard output";
}

TEST(WholeRun, TheParagraphCountEndsTheRunWithoutAPollAfterIt) {
  // Two paragraphs of six sentences: a poll after each of the first eleven sentences, none
  // after the twelfth, whose paragraph break ends the run.
  WholeRun w;
  w.platform.clock = 4242;
  w.platform.disk["dict.mj1"] = dictionary_file(one_phrase_each());
  w.run({"mojak", "-idict", "-oout", "-s2"});
  ASSERT_EQ(w.status, 0);
  EXPECT_EQ(count(w.platform.console, sjis("。")), 12u);
  EXPECT_EQ(w.platform.polls, 11);
}

TEST(WholeRun, ASignalEndsTheRunKeepingWhatWasWritten) {
  WholeRun w;
  w.platform.clock = 1;
  w.platform.typed = "dict\nout\n";
  w.platform.disk["dict.mj1"] = dictionary_file(one_phrase_each());
  w.platform.signal_at_poll = 1;  // arrives during the first sentence
  w.platform.signal_number = 15;
  w.run();
  EXPECT_EQ(w.status, 128 + 15);
  EXPECT_EQ(w.platform.disk["out"], file_banner(w.platform.banner_time, "dict.mj1") +
                                        sjis("猫が猫に見えるので猫に見え、静かに猫が本を読む。"));
  EXPECT_FALSE(w.platform.composition_mode);
}

TEST(WholeRun, AFailedWriteToTheOutputFileEndsTheRun) {
  const std::string message = sjis("\nError:ファイル出力がうまくいきません") + "\a\n";
  const std::size_t head = file_banner("Sun Dec 20 06:49:08 2026\n", "dict.mj1").size();
  struct Case {
    const char* what;
    std::size_t room;
    int key_at_poll;
    int polls;
  } cases[] = {
      // The file takes the banner and part of the text: the last bytes fail as it is closed.
      {"at the final close", head + 10, 1, 1},
      // Far more text than the file's room: the first full block fails, during composition.
      {"during composition", 100, 100000, 0},
  };
  for (const Case& c : cases) {
    WholeRun w;
    w.platform.clock = 1;
    w.platform.typed = "dict\nout\n";
    w.platform.disk["dict.mj1"] = dictionary_file(one_phrase_each());
    w.platform.room["out"] = c.room;
    w.platform.key_at_poll = c.key_at_poll;
    w.run();
    EXPECT_EQ(w.status, 1) << c.what;
    EXPECT_TRUE(w.platform.out.ends_with(message)) << c.what;
    EXPECT_EQ(w.platform.disk["out"].size(), c.room) << c.what;
    if (c.polls > 0) {
      EXPECT_EQ(w.platform.polls, c.polls) << c.what;
    } else {
      EXPECT_LT(w.platform.polls, c.key_at_poll) << c.what;
    }
    EXPECT_FALSE(w.platform.composition_mode) << c.what;
  }
}

}  // namespace
}  // namespace mojak::core
