// Faults met by the built program: an output file that cannot take the text, dictionaries that
// are missing, malformed or at the limits, standard streams that are closed or at their end,
// and settings at the edges of their ranges. Each run must end, with the message and status
// the fault calls for, keeping what was written before it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "fake_platform.h"
#include "program_run.h"

namespace mojak::core {
namespace {

using testing::after_file_header;
using testing::count_chars;
using testing::count_full_stops;
using testing::crlf;
using testing::dictionary_file;
using testing::expect_paragraphs;
using testing::Finished;
using testing::from_dos;
using testing::ProgramSetup;
using testing::sjis;

using FaultTest = testing::ProgramTest;

// Fourteen phrases, none of which holds a full-stop or comma mark.
const std::vector<std::string> kSmall = {
    "猫",   "古い時計", "@",        "は",       "が",   "@",      "静かに",
    "昨日", "@",        "本を読む", "歌を歌う", "@",    "雨だ",   "夢である",
    "@",    "ので",     "から",     "@",        "のだ", "らしい", "@",
};

std::string opening() { return "\x1b[2J" + testing::screen_banner(); }
std::string report(int phrases) {
  return std::to_string(phrases) + sjis("個の語句を読み込みました\n\n");
}
std::string fatal(const char* message) { return sjis(message) + "\a\n"; }

const std::string kWriteFailed = fatal("\nError:ファイル出力がうまくいきません");
const std::string kOutputUnavailable = fatal("\nError:出力ファイルが作れません");
const std::string kDictionaryMissing = fatal("\nError:辞書ファイルが見つかりません");
const std::string kDictionaryShort = fatal("Error:辞書ファイルの項目数が足らないみたいです");
const std::string kTooManyPhrases = fatal("Error:データの個数が多すぎます");

// The banner and header that a run with the dictionary small.mj1 writes; the date has a fixed
// length, so any date gives the size.
std::size_t header_size() {
  return testing::file_banner("Sun Dec 20 06:49:08 2026\n", "small.mj1").size();
}

// Standard output of a run named on the command line: the opening, the line feed after the
// dictionary is opened and the count report, then what the run composed.
std::string composed_part(const std::string& out, int phrases) {
  const std::string start = opening() + "\n" + report(phrases);
  EXPECT_EQ(out.substr(0, start.size()), start);
  return out.size() < start.size() ? "" : out.substr(start.size());
}

TEST_F(FaultTest, AFailedWriteToTheOutputFileIsReportedAndKeepsWhatWasWritten) {
  put_file("small.mj1", dictionary_file(kSmall));
  {
    SCOPED_TRACE("/dev/full at the file banner: nothing is composed");
    Finished r = run({"-i", "small", "-o/dev/full", "-s", "3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, opening() + "\n" + report(14) + kWriteFailed);
  }
  {
    SCOPED_TRACE("the file fills during composition");
    // 2000 paragraphs are far more than 100000 bytes: a block written during composition is
    // cut at the limit.
    Finished r = run({"-i", "small", "-o", "out", "-s", "2000"}, {.file_size_limit = 100000});
    EXPECT_EQ(r.status, 1);
    const std::string shown = composed_part(r.out, 14);
    ASSERT_TRUE(shown.ends_with(kWriteFailed));
    const std::string text = shown.substr(0, shown.size() - kWriteFailed.size());
    const std::string held = file("out");
    EXPECT_EQ(held.size(), 100000u);
    const std::string held_text = after_file_header(held, "small.mj1");
    EXPECT_EQ(crlf(text).substr(0, held_text.size()), held_text)
        << "the file holds the start of what the screen showed";
    EXPECT_LT(count_full_stops(text), 2000 * 6) << "the run ended before its last paragraph";
  }
  {
    SCOPED_TRACE("the last bytes fail at the final close");
    put_file("out", "");
    Finished r = run({"-i", "small", "-o", "out", "-s", "1"},
                     {.file_size_limit = static_cast<long>(header_size()) + 10});
    EXPECT_EQ(r.status, 1);
    const std::string shown = composed_part(r.out, 14);
    ASSERT_TRUE(shown.ends_with(kWriteFailed));
    const std::string text = shown.substr(0, shown.size() - kWriteFailed.size());
    expect_paragraphs(text, 1);  // the whole run, its closing line feeds included, was shown
    const std::string held = file("out");
    EXPECT_EQ(held.size(), header_size() + 10);
    EXPECT_EQ(after_file_header(held, "small.mj1"), crlf(text).substr(0, 10));
  }
}

TEST_F(FaultTest, AnOutputNameThatIsADirectoryCannotBeCreated) {
  put_file("small.mj1", dictionary_file(kSmall));
  ASSERT_EQ(mkdir((cwd_ / "texts").c_str(), 0700), 0);
  Finished r = run({"-i", "small", "-o", "texts", "-s", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, opening() + "\n" + report(14) + kOutputUnavailable);
  EXPECT_TRUE(std::filesystem::is_empty(cwd_ / "texts"));
}

// Bytes of a fixed 32-bit generator: deterministic garbage with every byte value in it.
std::string garbage(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1664525u + 1013904223u;
    bytes += static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string phrases(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "p" + std::to_string(i) + "\n";
  return bytes;
}

TEST_F(FaultTest, ADictionaryThatCannotBeLoadedEndsTheRunBeforeTheOutputFile) {
  const std::string seven_ends = "@\n@\n@\n@\n@\n@\n@\n";
  struct Case {
    const char* what;
    std::string bytes;  // the dictionary file's bytes
    bool directory;     // the name is a directory instead
    bool absent;        // no such file
    std::string expected_out;
  } cases[] = {
      {"a directory", "", true, false, opening() + kDictionaryMissing},
      {"missing", "", false, true, opening() + kDictionaryMissing},
      // Its first 0x1A byte (or a line beginning with NUL) ends the file long before seven
      // section ends could be read.
      {"binary garbage", garbage(65536), false, false, opening() + "\n" + kDictionaryShort},
      {"only NUL bytes", std::string(4096, '\0'), false, false,
       opening() + "\n" + kDictionaryShort},
      {"a NUL line before the section ends", std::string("\0\n", 2) + seven_ends, false, false,
       opening() + "\n" + kDictionaryShort},
      // Read in pieces of 239 bytes, each a phrase: the 2500th ends the load.
      {"a 10 MB line with no line feed", std::string(10 << 20, 'a'), false, false,
       opening() + "\n" + kTooManyPhrases},
      {"only six section ends", seven_ends.substr(2), false, false,
       opening() + "\n" + kDictionaryShort},
      {"2500 phrases", phrases(2500) + seven_ends, false, false,
       opening() + "\n" + kTooManyPhrases},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(cwd_);
    std::filesystem::create_directory(cwd_);
    if (c.directory) {
      ASSERT_EQ(mkdir((cwd_ / "dict.mj1").c_str(), 0700), 0);
    } else if (!c.absent) {
      put_file("dict.mj1", c.bytes);
    }
    Finished r = run({"-i", "dict", "-o", "out", "-s", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.expected_out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(listing(),
              c.absent ? std::vector<std::string>{} : std::vector<std::string>{"dict.mj1"})
        << "the output file is not created";
  }
}

// Splits a paragraph into its sentences, each ending with 。.
std::vector<std::string> sentences_of(const std::string& paragraph) {
  std::vector<std::string> result;
  const std::string stop = sjis("。");
  std::string current;
  for (std::size_t i = 0; i < paragraph.size();) {
    const std::size_t width = is_lead_byte(static_cast<unsigned char>(paragraph[i])) ? 2 : 1;
    current += paragraph.substr(i, width);
    if (paragraph.compare(i, width, stop) == 0) {
      result.push_back(current);
      current.clear();
    }
    i += width;
  }
  return result;
}

TEST_F(FaultTest, DictionariesAtTheLimitsLoadAndCompose) {
  {
    SCOPED_TRACE("2499 phrases, all nouns");
    // Every other category is empty, so a sentence holds nouns, joined empty predicates (し、)
    // and its 。; no noun holds a full stop.
    put_file("dict.mj1", phrases(2499) + "@\n@\n@\n@\n@\n@\n@\n");
    Finished r = run({"-i", "dict", "-o", "out", "-s", "1"});
    EXPECT_EQ(r.status, 0);
    const std::string text = composed_part(r.out, 2499);
    expect_paragraphs(text, 1);
    EXPECT_EQ(after_file_header(file("out"), "dict.mj1"), crlf(text));
  }
  {
    SCOPED_TRACE("every section empty");
    // Every pick gives the empty phrase, whose joined form is し、: a sentence of one to five
    // clauses is zero to four of them and 。.
    put_file("empty.mj1", "@\n@\n@\n@\n@\n@\n@\n");
    Finished r = run({"-i", "empty", "-o", "empty.txt", "-s", "2"});
    EXPECT_EQ(r.status, 0);
    const std::string text = composed_part(r.out, 0);
    expect_paragraphs(text, 2);
    std::string lf_free = text;
    std::erase(lf_free, '\n');
    for (const std::string& sentence : sentences_of(lf_free)) {
      std::string joins;
      while (joins.size() + 2 < sentence.size()) joins += sjis("し、");
      EXPECT_EQ(sentence, joins + sjis("。"));
      EXPECT_LE(joins.size(), 4u * 4u);
    }
    EXPECT_EQ(after_file_header(file("empty.txt"), "empty.mj1"), crlf(text));
  }
}

TEST_F(FaultTest, StandardStreamsClosedOrAtTheirEnd) {
  using Input = ProgramSetup::Input;
  using Output = ProgramSetup::Output;
  const std::string prompts =
      sjis("辞書ファイル名＝") + "\n" + report(14) + sjis("出力ファイル名＝");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    ProgramSetup setup;
    int paragraphs;
    std::string output_name;
    std::string expected_start;  // standard output up to the composed text; none if empty
  } cases[] = {
      // No name on the command line and nothing to read at the prompts: the default names.
      {"standard input at its end",
       {"-s", "2"},
       {.input = Input::EndOfFile},
       2,
       "mojak.txt",
       opening() + prompts},
      {"standard input closed",
       {"-s", "2"},
       {.input = Input::Closed},
       2,
       "mojak.txt",
       opening() + prompts},
      // Standard output that is no terminal is held in blocks, but never while a prompt
      // waits for its answer.
      {"each prompt shown on a pipe before its answer is read",
       {"-s", "2"},
       {.input = Input::Answered,
        .answers = {{sjis("辞書ファイル名＝"), "mojak\n"}, {sjis("出力ファイル名＝"), "out\n"}}},
       2,
       "out",
       opening() + prompts},
      {"standard output closed",
       {"-i", "mojak", "-o", "out", "-s", "2"},
       {.output = Output::Closed},
       2,
       "out",
       ""},
      // Far more text than a pipe holds: the program is writing when the pipe closes.
      {"standard output a pipe closed early",
       {"-i", "mojak", "-o", "out", "-s", "1000"},
       {.output = Output::ClosedEarly, .read_before_closing = 100},
       1000,
       "out",
       ""},
      // Every run here is in a session of its own; this one has nothing else against it.
      {"no controlling terminal",
       {"-i", "mojak", "-o", "out", "-s", "3"},
       {},
       3,
       "out",
       opening() + "\n" + report(14)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(cwd_);
    std::filesystem::create_directory(cwd_);
    put_file("mojak.mj1", dictionary_file(kSmall));
    Finished r = run(c.arguments, c.setup);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(listing(), (std::vector<std::string>{"mojak.mj1", c.output_name}));
    const std::string text = from_dos(after_file_header(file(c.output_name), "mojak.mj1"));
    expect_paragraphs(text, c.paragraphs);
    if (!c.expected_start.empty()) {
      EXPECT_EQ(r.out, c.expected_start + text) << "the screen shows what the file holds";
    } else if (c.setup.output == Output::ClosedEarly) {
      EXPECT_EQ(r.out, (opening() + "\n" + report(14) + text).substr(0, 100));
    } else {
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST_F(FaultTest, ExtremeSettingsEndInBoundedTime) {
  const std::string comma = sjis("、");
  {
    SCOPED_TRACE("rc 10 on 2499 phrases with small categories");
    // Spans of 255 for the nouns and of one to three (the category's size) for the rest.
    std::vector<std::string> lines = {"/rc10"};
    for (int i = 0; i < 2487; ++i) lines.push_back("名" + std::to_string(i));
    for (const char* line :
         {"@", "は", "@", "静かに", "昨日", "@", "本を読む", "歌を歌う", "走る", "@", "雨だ",
          "夢である", "@", "ので", "から", "@", "のだ", "らしい", "@"})
      lines.push_back(line);
    put_file("big.mj1", dictionary_file(lines));
    Finished r = run({"-i", "big", "-o", "big.txt", "-s", "3"});
    EXPECT_EQ(r.status, 0);
    const std::string text = composed_part(r.out, 2499);
    expect_paragraphs(text, 3);
    EXPECT_EQ(after_file_header(file("big.txt"), "big.mj1"), crlf(text));
  }
  {
    SCOPED_TRACE("mn = mx = 100 with sn 32000, two paragraphs");
    // No adverbial, a subject only where it is forced, always a transitive predicate, always
    // the joined form: every sentence is 猫は, 99 joined predicates, a predicate and 。.
    put_file("long.mj1",
             dictionary_file({"/mn100", "/mx100", "/sn32000", "/sh100", "/sc100", "/jt100", "/sz0",
                              "/bm0",   "猫",     "@",        "は",     "@",      "@",      "読む",
                              "書く",   "歩く",   "@",        "@",      "@",      "@"}));
    Finished r = run({"-i", "long", "-o", "long.txt", "-n", "-s", "2"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, opening() + "\n" + report(5) + "..");
    const std::string text = from_dos(after_file_header(file("long.txt"), "long.mj1"));
    expect_paragraphs(text, 2, 32000);
    EXPECT_EQ(count_chars(text, comma), 2 * 32000 * 99);
    EXPECT_TRUE(text.starts_with(sjis("猫は")));
  }
  {
    SCOPED_TRACE("mx below mn");
    // mn 5 and mx 2: three to five clauses, so two to four joins in every sentence.
    put_file("swap.mj1",
             dictionary_file({"/mn5", "/mx2", "/sz0", "/sh100", "/sc100", "猫", "@", "は", "@", "@",
                              "読む", "書く", "@", "雨だ", "@", "@", "のだ", "@"}));
    Finished r = run({"-i", "swap", "-o", "swap.txt", "-s", "3"});
    EXPECT_EQ(r.status, 0);
    const std::string text = composed_part(r.out, 6);
    expect_paragraphs(text, 3);
    std::string lf_free = text;
    std::erase(lf_free, '\n');
    const std::vector<std::string> sentences = sentences_of(lf_free);
    EXPECT_EQ(sentences.size(), 18u);
    for (const std::string& sentence : sentences) {
      const int joins = count_chars(sentence, comma);
      EXPECT_TRUE(joins >= 2 && joins <= 4) << joins;
    }
  }
  {
    SCOPED_TRACE("a category whose every item the particle rule refuses");
    // Every noun ends with い, and every subject marker and noun predicate begins with a
    // particle that may not follow it: with nothing else to offer, they must still be taken.
    put_file("part.mj1",
             dictionary_file({"/jt0", "美しい", "@", "には", "までに", "@", "静かに", "@", "高い",
                              "@", "ためだ", "しかない", "@", "ので", "@", "べきだ", "@"}));
    Finished r = run({"-i", "part", "-o", "part.txt", "-s", "2"});
    EXPECT_EQ(r.status, 0);
    const std::string text = composed_part(r.out, 9);
    expect_paragraphs(text, 2);
    EXPECT_TRUE(text.find(sjis("美しいには")) != std::string::npos ||
                text.find(sjis("美しいまでに")) != std::string::npos)
        << "a subject after a noun ending in い";
    EXPECT_EQ(after_file_header(file("part.txt"), "part.mj1"), crlf(text));
  }
}

}  // namespace
}  // namespace mojak::core
