// mojak-text on manuscript sheets, run as a child process: --genko on a fixture whose layout is
// worked out by hand, --sheets and --lines against the library's count, --count-sheets on
// files and standard input in both encodings, and the command lines it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "mojak/mojak.h"
#include "program_run.h"

namespace mojak {
namespace {

using testing::Finished;
using testing::ProgramSetup;
using Arguments = std::vector<std::string>;

// Every sentence is 青い鳥が扉を叩く。 (nine characters), three to a paragraph.
std::vector<std::string> same_sentence() {
  return {"/MN1",
          "/MX1",
          "/SN3",
          "/SH100",
          "/JT100",
          "/BM0",
          "/RC0",
          "青い鳥",
          "@nouns",
          "が",
          "@subject markers",
          "そっと",
          "@adverbials",
          "扉を叩く",
          "@transitive predicates",
          "を待つ",
          "@noun predicates",
          "ので、",
          "@conjunctive phrases",
          "らしい",
          "@sentence-end phrases"};
}

class GenkoText : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    put_file("mojak.mj1", testing::dictionary_file(same_sentence()));
  }
  Finished text(const Arguments& arguments, ProgramSetup setup = {}) {
    setup.binary = MOJAK_TEXT_BINARY;
    return run(arguments, setup);
  }
  std::string output_of(const Arguments& arguments, ProgramSetup setup = {}) {
    const Finished f = text(arguments, setup);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.err, "");
    return f.out;
  }
};

TEST_F(GenkoText, LaysTheTextOutOnSheets) {
  struct Case {
    const char* what;
    Arguments arguments;
    std::string out;
  };
  const Case cases[] = {
      // Ten squares a line: the indent and the first sentence fill the first line; 27
      // characters a paragraph take three lines; a form feed begins each sheet but the first.
      {"10 x 2 sheets",
       {"--genko=10x2", "-p", "2"},
       "　青い鳥が扉を叩く。\n青い鳥が扉を叩く。青\n\fい鳥が扉を叩く。\n"
       "　青い鳥が扉を叩く。\n\f青い鳥が扉を叩く。青\nい鳥が扉を叩く。\n"},
      // Nine squares: the first full stop would begin the second line, and hangs.
      {"a full stop hangs",
       {"--genko=9x20"},
       "　青い鳥が扉を叩く。\n青い鳥が扉を叩く。\n青い鳥が扉を叩く。\n"},
      {"the default sheet", {"--genko", "-S", "1"}, "　青い鳥が扉を叩く。\n"},
      // Two lines take 20 characters cut as -c 20 cuts them, its full stop hanging; 21
      // would put い on a third line.
      {"a length in lines lays out on sheets",
       {"--lines=2", "--genko=10x20"},
       "　青い鳥が扉を叩く。\n青い鳥が扉を叩く。青。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(output_of(c.arguments), c.out);
  }
  // Shift-JIS: the same lines, the indent as 81 40.
  EXPECT_EQ(output_of({"--genko=9x20", "-e", "sjis"}),
            testing::sjis("　青い鳥が扉を叩く。\n青い鳥が扉を叩く。\n青い鳥が扉を叩く。\n"));
}

// The text of --sheets N fills exactly N sheets: N x ROWS lines, a form feed between sheets;
// it is the text that -c cuts at the length the library finds, laid out the same way.
TEST_F(GenkoText, SheetsAreFilledExactly) {
  const Dictionary dictionary = Dictionary::load(MOJAK_SHIPPED_DICTIONARY);
  for (const char* size : {"20x20", "20x10"}) {
    const ManuscriptOptions sheet{20, std::string(size) == "20x20" ? 20 : 10};
    for (int sheets : {1, 3}) {
      for (const char* seed : {"5", "300"}) {
        SCOPED_TRACE(std::string(size) + ", " + std::to_string(sheets) + " sheets, seed " + seed);
        const std::string out =
            output_of({"-i", MOJAK_SHIPPED_DICTIONARY, "--seed", seed,
                       "--genko=" + std::string(size), "--sheets", std::to_string(sheets)});
        std::vector<std::vector<std::string>> pages(1);
        std::string line;
        for (char c : out) {
          if (c == '\f') {
            ASSERT_TRUE(line.empty());
            pages.emplace_back();
          } else if (c == '\n') {
            pages.back().push_back(line);
            line.clear();
          } else {
            line += c;
          }
        }
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(sheets));
        for (const auto& page : pages) EXPECT_EQ(page.size(), static_cast<std::size_t>(sheet.rows));
        const std::uint64_t chars =
            characters_for_lines(dictionary, static_cast<std::uint64_t>(sheets * sheet.rows),
                                 static_cast<std::uint32_t>(std::stoul(seed)), sheet);
        EXPECT_EQ(output_of({"-i", MOJAK_SHIPPED_DICTIONARY, "--seed", seed,
                             "--genko=" + std::string(size), "-c", std::to_string(chars)}),
                  out);
      }
    }
  }
}

TEST_F(GenkoText, CountsATextInSheets) {
  // Two paragraphs on 20 x 10 sheets: 25 characters take the indent and 19 on the first line
  // and 6 on the second; the next paragraph's 3 take a third line: 10 x 20 - (2 x 20 + 4).
  const std::string typed = "あいうえおかきくけこさしすせそたちつてとなにぬねの\nはひふ\n";
  put_file("utf8.txt", typed);
  put_file("sjis.txt", testing::sjis(typed));
  const std::string counted =
      "characters: 28\nlines: 3\nsheets: 1\nsquares left: 156\nkanji: 0 (0.0%)\n";
  EXPECT_EQ(output_of({"--count-sheets=20x10", "utf8.txt"}), counted);
  EXPECT_EQ(output_of({"--count-sheets=20x10", "sjis.txt"}), counted);
  ProgramSetup piped;
  piped.input = ProgramSetup::Input::Answered;
  piped.answers = {{"", testing::sjis(typed)}};
  EXPECT_EQ(output_of({"--count-sheets=20x10"}, piped), counted);
  EXPECT_EQ(output_of({"--count-sheets=20x10", "-f", "json", "utf8.txt"}),
            "{\"characters\": 28, \"lines\": 3, \"sheets\": 1, \"squares left\": 156, "
            "\"kanji\": 0, \"kanji share\": 0.000}\n");
  // On the default sheet: 400 squares.
  EXPECT_EQ(output_of({"--count-sheets", "utf8.txt"}),
            "characters: 28\nlines: 3\nsheets: 1\nsquares left: 356\nkanji: 0 (0.0%)\n");
  // The share of kanji, to a tenth of a percent (a thousandth in JSON): 3 of 9, 1 of 6, 2 of 3.
  put_file("kanji.txt", "\xef\xbb\xbf春はあけぼの\n山と川\n");  // UTF-8 by its mark
  EXPECT_EQ(output_of({"--count-sheets", "kanji.txt"}),
            "characters: 9\nlines: 2\nsheets: 1\nsquares left: 376\nkanji: 3 (33.3%)\n");
  put_file("one.txt", "\xef\xbb\xbf春はあけぼの\n");
  EXPECT_EQ(output_of({"--count-sheets", "-f", "json", "one.txt"}),
            "{\"characters\": 6, \"lines\": 1, \"sheets\": 1, \"squares left\": 393, "
            "\"kanji\": 1, \"kanji share\": 0.167}\n");
  put_file("two.txt", "\xef\xbb\xbf山と川\n");
  EXPECT_EQ(output_of({"--count-sheets", "two.txt"}),
            "characters: 3\nlines: 1\nsheets: 1\nsquares left: 396\nkanji: 2 (66.7%)\n");
  const Finished missing = text({"--count-sheets", "none.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "mojak-text: cannot read none.txt: No such file or directory\n");
}

TEST_F(GenkoText, RefusesWhatDoesNotGoTogether) {
  struct Case {
    Arguments arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--genko=1x20"},
       "invalid value '1x20' for --genko (COLSxROWS: 2 to 10000 squares a line, 1 to 10000 "
       "lines, such as 20x20 or 20x10)"},
      {{"--count-sheets=20"},
       "invalid value '20' for --count-sheets (COLSxROWS: 2 to 10000 squares a line, 1 to "
       "10000 lines, such as 20x20 or 20x10)"},
      {{"--sheets", "0"}, "invalid value '0' for --sheets (a number from 1 to 1000000000)"},
      {{"--sheets", "1", "-p", "2"}, "--sheets and --lines go with no other length"},
      {{"--sheets", "1", "--lines", "2"}, "--sheets and --lines go with no other length"},
      {{"--genko", "-w", "20"}, "--width does not go with --genko"},
      {{"--genko", "--indent"}, "--indent does not go with --genko"},
      {{"--genko", "-f", "json"}, "--genko does not go with --format=json"},
      {{"--vertical"}, "--vertical needs --format=html"},
      {{"--vertical", "--genko", "-f", "html"}, "--vertical and --genko exclude each other"},
      {{"--paper=b4", "-f", "html"}, "--paper needs --format=html --genko"},
      {{"--paper=a3", "-f", "html", "--genko"}, "unknown paper 'a3'"},
      {{"-f", "svg", "-e", "sjis"}, "pictures and pages need the utf-8 encoding"},
      {{"--count-sheets", "-p", "2"}, "--paragraphs does not go with --count-sheets"},
      {{"--count-sheets", "-f", "json", "-e", "sjis"},
       "--encoding does not go with --count-sheets"},
      {{"--count-sheets", "-f", "html"}, "--count-sheets writes the plain or json format"},
      {{"--count-sheets", "a", "b"}, "--count-sheets takes one FILE at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Finished f = text(c.arguments);
    EXPECT_EQ(f.status, 2);
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(f.err, std::string("mojak-text: ") + c.message +
                         "\nTry 'mojak-text --help' for more information.\n");
  }
}

}  // namespace
}  // namespace mojak
