// The command line: argument vectors read into the settings with their warnings, the usage
// text, and whole runs, in the test process and of the built program, that the options steer.
#include "console/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run.h"
#include "fake_platform.h"
#include "program_run.h"

namespace mojak::core {
namespace {

using testing::sjis;
using testing::usage_utf8;

std::string warning(const std::string& argument) {
  return sjis("Warning:下記オプションは無効です\n") + argument + "\n\n";
}

std::string usage() { return sjis(usage_utf8()); }

// The fields the option reader writes; the rest of the settings are never touched by it.
struct Fields {
  std::string dictionary_path{};
  bool dictionary_given = false;
  std::string output_path{};
  bool output_given = false;
  int paragraph_limit = 0;
  bool screen_off = false;
  bool file_off = false;
};

struct ParseCase {
  std::vector<std::string> arguments;  // after the program name
  Fields expected;
  std::vector<std::string> refused;  // each warning's argument, in order
  bool help = false;                 // the usage text follows the warnings and the run ends
};

TEST(ParseCommandLine, SettingsAndWarnings) {
  const std::string a100(100, 'a'), b100(100, 'b'), x100(100, 'x');
  const ParseCase cases[] = {
      // Dictionary name: both forms, both prefixes, either case.
      {{"-iwords"}, {.dictionary_path = "words", .dictionary_given = true}, {}},
      {{"-i", "words"}, {.dictionary_path = "words", .dictionary_given = true}, {}},
      {{"/Iwords"}, {.dictionary_path = "words", .dictionary_given = true}, {}},
      {{"-i"}, {}, {"-i"}},
      {{"-i", "-n"}, {.screen_off = true}, {"-i"}},
      {{"-i", "-"}, {}, {"-i", "-"}},
      {{"-i", "a", "-i", "b"}, {.dictionary_path = "a", .dictionary_given = true}, {"-i", "b"}},
      {{"-i", ""}, {.dictionary_given = true}, {}},
      {{"-i", "", "-iwords"}, {.dictionary_path = "words", .dictionary_given = true}, {}},
      // Output name; an absolute path must be attached.
      {{"-o", "out.txt"}, {.output_path = "out.txt", .output_given = true}, {}},
      {{"-o", "/tmp/out.txt"}, {}, {"-o", "/tmp/out.txt"}},
      {{"-o/tmp/out.txt"}, {.output_path = "/tmp/out.txt", .output_given = true}, {}},
      {{"-o", "./out.txt"}, {.output_path = "./out.txt", .output_given = true}, {}},
      {{"-Oa", "-ob"}, {.output_path = "a", .output_given = true}, {"-ob"}},
      // The screen and file switches, and what they exclude, by order.
      {{"-n", "-v"}, {.screen_off = true}, {"-v"}},
      {{"-v", "-n"}, {.file_off = true}, {"-n"}},
      {{"-v", "-o", "name"}, {.file_off = true}, {"-o", "name"}},
      {{"-o", "name", "-v"}, {.output_path = "name", .output_given = true}, {"-v"}},
      {{"-n", "-n"}, {.screen_off = true}, {}},
      {{"-N"}, {.screen_off = true}, {}},
      {{"/v"}, {.file_off = true}, {}},
      {{"-nn", "-verbose"}, {}, {"-nn", "-verbose"}},
      // Paragraph count: read by its true value, then clamped.
      {{"-s", "abc"}, {.paragraph_limit = 1}, {}},
      {{"-s0"}, {.paragraph_limit = 1}, {}},
      {{"-s-5"}, {.paragraph_limit = 1}, {}},
      {{"-s99999"}, {.paragraph_limit = 32000}, {}},
      {{"-s", "5"}, {.paragraph_limit = 5}, {}},
      {{"-S32000"}, {.paragraph_limit = 32000}, {}},
      {{"-s", " \t+12x"}, {.paragraph_limit = 12}, {}},
      {{"-s4294967298"}, {.paragraph_limit = 32000}, {}},  // 2^32 + 2, wraps to 2 if truncated
      {{"-s-99999999999999999999999"}, {.paragraph_limit = 1}, {}},
      {{"-s", "-5"}, {}, {"-s", "-5"}},
      {{"-s10", "-s20"}, {.paragraph_limit = 10}, {"-s20"}},
      {{"-SN10"}, {.paragraph_limit = 1}, {}},
      // Arguments that select no option.
      {{"-MN5"}, {}, {"-MN5"}},
      {{"-", "/"}, {}, {"-", "/"}},
      {{"", "words"}, {}, {"", "words"}},
      {{"-" + sjis("あ")}, {}, {"-" + sjis("あ")}},
      // Only the first 80 bytes of an argument count.
      {{x100}, {}, {x100.substr(0, 80)}},
      {{"-q" + x100}, {}, {("-q" + x100).substr(0, 80)}},
      {{"-i" + a100}, {.dictionary_path = a100.substr(0, 78), .dictionary_given = true}, {}},
      {{"-i", b100}, {.dictionary_path = b100.substr(0, 80), .dictionary_given = true}, {}},
      {{"-n" + x100}, {}, {("-n" + x100).substr(0, 80)}},
      // Help ends the reading at once; what came before it has taken effect.
      {{"-h"}, {}, {}, true},
      {{"-H"}, {}, {}, true},
      {{"-?"}, {}, {}, true},
      {{"/?"}, {}, {}, true},
      {{"-x", "-s3", "-help", "-y", "-v"}, {.paragraph_limit = 3}, {"-x"}, true},
      {{"-i", "-h", "words"}, {}, {"-i"}, true},
      // An argument that begins with "--" is an unknown option; --help and --version are
      // answered before the reading (AnswerLongOption).
      {{"--verbose", "--HELP", "--help=x", "--", "--version2"},
       {},
       {"--verbose", "--HELP", "--help=x", "--", "--version2"}},
  };
  for (const ParseCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    testing::FakePlatform platform;
    mojak::console::Run run(platform);
    std::vector<std::string> arguments{"mojak"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    bool ended = false;
    try {
      parse_command_line(run, arguments);
    } catch (const console::ProgramExit& exit) {
      ended = true;
      EXPECT_EQ(exit.status, 0);
    }
    EXPECT_EQ(ended, c.help);

    std::string expected_out;
    for (const std::string& a : c.refused) expected_out += warning(a);
    if (c.help) expected_out += usage();
    EXPECT_EQ(platform.out, expected_out);

    const console::RunSettings& s = run.settings;
    const Fields& e = c.expected;
    EXPECT_EQ(s.dictionary_path, e.dictionary_path);
    EXPECT_EQ(s.dictionary_given, e.dictionary_given);
    EXPECT_EQ(s.output_path, e.output_path);
    EXPECT_EQ(s.output_given, e.output_given);
    EXPECT_EQ(s.paragraph_limit, e.paragraph_limit);
    EXPECT_EQ(s.screen_off, e.screen_off);
    EXPECT_EQ(s.file_off, e.file_off);
  }
}

TEST(AnswerLongOption, HelpOrVersionBeforeAnyHelpOptionOfTheProgramsOwn) {
  const std::string version = "mojak 1.60\n";
  const struct {
    std::vector<std::string> arguments;  // after the program name
    std::string answer;                  // empty: not answered, the run goes on
  } cases[] = {
      {{"--help"}, usage()},
      {{"--version"}, version},
      {{"-n", "-x", "--help", "-y"}, usage()},  // no warning: the others are not read
      {{"-x", "--version", "--help"}, version},
      {{"-o", "--help"}, usage()},  // never an option's value
      {{"-i", "-s", "--version"}, version},
      // A help option of the program's own that comes first ends the reading with its usage
      // text after the banner, as it always has.
      {{"-h", "--help"}, ""},
      {{"/?", "--version"}, ""},
      {{"-help", "--version"}, ""},
      {{"-Hx", "--help"}, ""},
      {{}, ""},
      {{"--HELP", "--help=x", "--", "--version2", "-help", "--help"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    testing::FakePlatform platform;
    std::vector<std::string> arguments{"mojak"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(console::answer_long_option(platform, arguments), !c.answer.empty());
    EXPECT_EQ(platform.out, c.answer);
    EXPECT_EQ(platform.console, "");
  }
}

TEST(ShowUsage, PrintsBothBlocks) {
  testing::FakePlatform platform;
  mojak::console::Run run(platform);
  show_usage(run);
  EXPECT_EQ(platform.out, usage());
  EXPECT_EQ(platform.console, "");
}

// Two phrases a section; no phrase holds the full-stop mark, so sentences can be counted.
const std::vector<std::string> kFixtureLines = {
    "' fixture for the command-line runs",
    "猫",
    "古時計",
    "@名詞",
    "は",
    "が",
    "@主語",
    "静かに",
    "毎朝",
    "@副詞句",
    "歌う",
    "走る",
    "@他動詞",
    "を見る",
    "に出る",
    "@名詞述語",
    "ので",
    "けれど",
    "@接続句",
    "のだ",
    "そうだ",
    "@文末句",
};
std::string count_report() { return sjis("14個の語句を読み込みました\n\n"); }  // the fixture's 14
std::string dictionary_prompt() { return sjis("辞書ファイル名＝"); }
std::string output_prompt() { return sjis("出力ファイル名＝"); }

// The run's start on standard output: the erase sequence and the screen banner.
std::string opening() { return "\x1b[2J" + testing::screen_banner(); }

// Whole runs in the test process: which files a given or empty name opens, and which prompts
// the options spare.
TEST(CommandLineRun, NamesSkipPrompts) {
  struct Case {
    std::vector<std::string> arguments;
    std::string dictionary_on_disk;
    std::string expected_start;  // standard output up to the composed text
    std::string output_file;     // empty: no file may be created
  } cases[] = {
      {{"-i", "", "-o", "out", "-s", "1"}, "mojak.mj1", opening() + "\n" + count_report(), "out"},
      {{"-iwords", "-v", "-s", "1"}, "words.mj1", opening() + "\n" + count_report(), ""},
      {{"-s", "1"},
       "mojak.mj1",
       opening() + dictionary_prompt() + "\n" + count_report() + output_prompt(),
       "mojak.txt"},
      {{"-ofile.txt", "-s1"},
       "mojak.mj1",
       opening() + dictionary_prompt() + "\n" + count_report(),
       "file.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dictionary_on_disk + " " + c.output_file);
    testing::FakePlatform platform;
    platform.disk[c.dictionary_on_disk] = testing::dictionary_file(kFixtureLines);
    std::vector<std::string> arguments{"mojak"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(console::run_program(platform, arguments), 0);
    EXPECT_EQ(platform.opened_for_reading, std::vector<std::string>{c.dictionary_on_disk});
    EXPECT_EQ(platform.out.substr(0, c.expected_start.size()), c.expected_start);
    EXPECT_EQ(platform.disk.size(), c.output_file.empty() ? 1u : 2u);
    if (!c.output_file.empty()) {
      EXPECT_TRUE(platform.disk.count(c.output_file));
    }
  }
}

// --- The built program, run in a scratch directory with no terminal and stdin from /dev/null.

using BinaryTest = testing::ProgramTest;
using testing::after_file_header;
using testing::expect_paragraphs;
using testing::Finished;

TEST_F(BinaryTest, HelpAndVersionPrintAndTouchNoFile) {
  // --help and --version print their text alone, in the locale's encoding, as other programs
  // do; the help options of the program's own follow its banner, in Shift-JIS.
  const struct {
    std::vector<std::string> arguments;
    const char* locale;
    std::string out;
  } cases[] = {
      {{"-o", "out", "-h", "-bogus"}, "C", opening() + usage()},
      {{"-h"}, "C.UTF-8", opening() + usage()},
      {{"--help"}, "C", usage()},
      {{"--help"}, "ja_JP.SJIS", usage()},  // missing here: its name decides
      {{"--help"}, "C.UTF-8", usage_utf8()},
      {{"-o", "out", "--help"}, "ja_JP.UTF-8", usage_utf8()},
      {{"-oout", "--version", "-s3"}, "C", "mojak 1.60\n"},
      {{"--version"}, "C.UTF-8", "mojak 1.60\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments) + " " + c.locale);
    Finished r = run(c.arguments, {.locale = c.locale});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(listing(), std::vector<std::string>{});
  }
}

TEST_F(BinaryTest, NamedFilesAndParagraphCountAskNothing) {
  put_file("fixture.mj1", testing::dictionary_file(kFixtureLines));
  Finished r = run({"-i", "fixture", "-o", "out", "-s", "2"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(listing(), (std::vector<std::string>{"fixture.mj1", "out"}));
  const std::string start = opening() + "\n" + count_report();
  ASSERT_EQ(r.out.substr(0, start.size()), start);
  const std::string screen_text = r.out.substr(start.size());
  expect_paragraphs(screen_text, 2);
  // The file gets the very text that the screen showed, with DOS line ends.
  EXPECT_EQ(after_file_header(file("out"), "fixture.mj1"), testing::crlf(screen_text));
}

TEST_F(BinaryTest, NoFileSwitchCreatesNoFile) {
  put_file("mojak.mj1", testing::dictionary_file(kFixtureLines));
  Finished r = run({"-v", "-s", "1"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(listing(), std::vector<std::string>{"mojak.mj1"});
  const std::string start = opening() + dictionary_prompt() + "\n" + count_report();
  ASSERT_EQ(r.out.substr(0, start.size()), start);
  const std::string screen_text = r.out.substr(start.size());
  EXPECT_EQ(screen_text.find('.'), std::string::npos) << "no progress marks without -n";
  expect_paragraphs(screen_text, 1);
}

TEST_F(BinaryTest, NoScreenSwitchShowsProgressMarksOnly) {
  put_file("mojak.mj1", testing::dictionary_file(kFixtureLines));
  Finished r = run({"-n", "-s", "3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(listing(), (std::vector<std::string>{"mojak.mj1", "mojak.txt"}));
  // Names from the (empty) standard input: the default ones.
  EXPECT_EQ(r.out,
            opening() + dictionary_prompt() + "\n" + count_report() + output_prompt() + "...");
  expect_paragraphs(testing::from_dos(after_file_header(file("mojak.txt"), "mojak.mj1")), 3);
}

}  // namespace
}  // namespace mojak::core
