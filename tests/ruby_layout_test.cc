// Wrapping and manuscript sheets of text written with ruby: the base is counted, no line breaks
// inside a ruby group, and each square where a group's base begins carries its reading.
#include <gtest/gtest.h>
#include <mojak/mojak.h>

#include <string>
#include <vector>

#include "fake_platform.h"

namespace mojak {
namespace {

std::vector<std::string> wrapped(const std::string& text, int width, RubyForm form,
                                 Encoding encoding = Encoding::utf8) {
  WrapOptions options;
  options.width = width;
  options.ruby = form;
  options.encoding = encoding;
  return wrap(text, options);
}

const char kAozora[] = "｜東京都《とうきょうと》は｜本《ほん》を読む。";

TEST(RubyWrap, WidthsCountTheBaseAndGroupsStayWhole) {
  using Lines = std::vector<std::string>;
  // The base 東京都は本を読む。: four to a line, the full stop hanging.
  EXPECT_EQ(wrapped(kAozora, 4, RubyForm::aozora),
            (Lines{"｜東京都《とうきょうと》は", "｜本《ほん》を読む。"}));
  // A group wider than the line takes a line of its own.
  EXPECT_EQ(wrapped(kAozora, 2, RubyForm::aozora),
            (Lines{"｜東京都《とうきょうと》", "は｜本《ほん》", "を読", "む。"}));
  EXPECT_EQ(wrapped("東京都（とうきょうと）は本（ほん）を読む。", 4, RubyForm::paren),
            (Lines{"東京都（とうきょうと）は", "本（ほん）を読む。"}));
  // Each escape of the html form counts as the character it stands for, R & D half each.
  EXPECT_EQ(wrapped("R&amp;D<ruby>部<rp>（</rp><rt>ぶ</rt><rp>）</rp></ruby>は", 2, RubyForm::html),
            (Lines{"R&amp;D", "<ruby>部<rp>（</rp><rt>ぶ</rt><rp>）</rp></ruby>は"}));
  // Shift-JIS alike.
  EXPECT_EQ(
      wrapped(testing::sjis(kAozora), 4, RubyForm::aozora, Encoding::shift_jis),
      (Lines{testing::sjis("｜東京都《とうきょうと》は"), testing::sjis("｜本《ほん》を読む。")}));
  // Without the form the markup is text like any other.
  EXPECT_EQ(wrapped(kAozora, 4, RubyForm::none).front(), "｜東京都");
}

TEST(RubyManuscript, SquaresHoldTheBaseAndTheReadingsWhereGroupsBegin) {
  ManuscriptOptions options;
  options.columns = 4;
  options.rows = 2;
  options.ruby = RubyForm::aozora;
  const std::vector<ManuscriptLine> lines = manuscript(kAozora, options);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "　東京都");
  EXPECT_EQ(lines[1].text, "は本を読");
  EXPECT_EQ(lines[2].text, "む。");
  const struct {
    std::size_t line, square;
    const char* body;
    const char* ruby;
    int squares;
  } cases[] = {
      {0, 0, "　", "", 0}, {0, 1, "東", "とうきょうと", 3},
      {0, 2, "京", "", 0}, {0, 3, "都", "", 0},
      {1, 0, "は", "", 0}, {1, 1, "本", "ほん", 1},
      {1, 2, "を", "", 0}, {2, 1, "", "", 0},
  };
  for (const auto& c : cases) {
    const ManuscriptSquare& square = lines[c.line].squares[c.square];
    EXPECT_EQ(square.body, c.body) << c.line << "," << c.square;
    EXPECT_EQ(square.ruby, c.ruby) << c.line << "," << c.square;
    EXPECT_EQ(square.ruby_squares, c.squares) << c.line << "," << c.square;
  }

  // A base that runs on to the next line covers its squares there too.
  options.columns = 3;
  const std::vector<ManuscriptLine> split = manuscript("｜東京都《とうきょうと》", options);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0].squares[1].ruby_squares, 3);
  EXPECT_EQ(split[1].squares[0].ruby, "");

  // In Shift-JIS the reading is Shift-JIS too.
  options.columns = 4;
  options.encoding = Encoding::shift_jis;
  EXPECT_EQ(manuscript(testing::sjis(kAozora), options)[0].squares[1].ruby,
            testing::sjis("とうきょうと"));
}

TEST(RubyManuscript, CountsTheBaseAndItsKanji) {
  ManuscriptOptions options;
  options.columns = 4;
  options.rows = 2;
  options.ruby = RubyForm::aozora;
  const SheetCount count = count_sheets(kAozora, options);
  EXPECT_EQ(count.characters, 9u);
  EXPECT_EQ(count.lines, 3u);
  EXPECT_EQ(count.sheets, 2u);
  EXPECT_EQ(count.squares_left, 6u);  // 16 squares, 4 + 4 + 2 used
  EXPECT_EQ(count.kanji, 5u);         // 東京都 本 読
  options.ruby = RubyForm::none;
  EXPECT_EQ(count_sheets("東京都は本を読む。", options).kanji, 5u);
  options.ruby = RubyForm::html;
  EXPECT_EQ(
      count_sheets("A&amp;B<ruby>部<rp>（</rp><rt>ぶ</rt><rp>）</rp></ruby>", options).characters,
      4u);
}

}  // namespace
}  // namespace mojak
