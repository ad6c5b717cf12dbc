// Manuscript sheets: hand-worked layouts and counts on small sheets in both encodings, the rule
// table against its readable text, and texts composed to an exact number of lines.
#include "core/manuscript.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.h"
#include "mojak/mojak.h"

namespace mojak {
namespace {

using Lines = std::vector<std::string>;

std::vector<std::string> texts_of(const std::vector<ManuscriptLine>& lines) {
  std::vector<std::string> texts;
  for (const ManuscriptLine& line : lines) texts.push_back(line.text);
  return texts;
}

struct LayoutCase {
  const char* what;
  int columns;
  std::string text;
  Lines lines;
};

// Sheets five squares wide, so that each case can be counted on the fingers.
const LayoutCase kLayoutCases[] = {
    {"an indent, then full lines", 5, "あいうえおかきく", {"　あいうえ", "おかきく"}},
    {"a paragraph that ends on the last square", 5, "あいうえ", {"　あいうえ"}},
    {"a full stop that would begin a line hangs", 5, "あいうえ。かき", {"　あいうえ。", "かき"}},
    {"so does a comma", 5, "あいうえ、か", {"　あいうえ、", "か"}},
    {"and a closing bracket", 5, "あいうえ）か", {"　あいうえ）", "か"}},
    {"marks in a row all hang", 5, "あいうえ」、か", {"　あいうえ」、", "か"}},
    {"a mark inside a line takes a square", 5, "あ、いうえお", {"　あ、いう", "えお"}},
    {"。」 share one square", 5, "「あい。」う", {"　「あい。」", "う"}},
    {"。」 at a line start both hang", 5, "「あいう。」え", {"　「あいう。」", "え"}},
    {"a small kana begins a line", 5, "あいうえっと", {"　あいうえ", "っと"}},
    {"so does the long-vowel mark", 5, "あいうえーと", {"　あいうえ", "ーと"}},
    {"two half-width characters to a square", 5, "abcdefgh", {"　abcdefgh"}},
    {"the ninth half-width one begins a line", 5, "abcdefghi", {"　abcdefgh", "i"}},
    {"a half-width character alone before a full-width one", 5, "aあbcい", {"　aあbcい"}},
    {"each paragraph begins a line; empty lines separate nothing",
     5,
     "あいう\n\nえ\r\nお",
     {"　あいう", "　え", "　お"}},
    {"a paragraph's own indent is its indent", 5, "　あいうえお", {"　あいうえ", "お"}},
    {"a line of two squares", 2, "あいう。", {"　あ", "いう。"}},
};

TEST(Manuscript, HandWorkedLayouts) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(texts_of(manuscript(c.text, {c.columns, 20, Encoding::utf8})), c.lines);
    // Without the squares, the same lines.
    const std::vector<ManuscriptLine> bare =
        manuscript(c.text, {c.columns, 20, Encoding::utf8, false});
    EXPECT_EQ(texts_of(bare), c.lines);
    for (const ManuscriptLine& line : bare) EXPECT_TRUE(line.squares.empty());
    // Shift-JIS lays the same text out alike.
    Lines shift_jis;
    for (const std::string& line : c.lines) shift_jis.push_back(testing::sjis(line));
    EXPECT_EQ(texts_of(manuscript(testing::sjis(c.text), {c.columns, 20, Encoding::shift_jis})),
              shift_jis);
  }
}

TEST(Manuscript, SquaresHoldCharactersAndMarks) {
  const std::vector<ManuscriptLine> lines = manuscript("「あいう。」え、ab", {5, 20});
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<ManuscriptSquare>& first = lines[0].squares;
  ASSERT_EQ(first.size(), 5u);
  EXPECT_EQ(first[0].body, "　");
  EXPECT_EQ(first[1].body, "「");
  EXPECT_EQ(first[4].body, "う");
  EXPECT_EQ(first[4].marks, "。」");  // hung in the last square
  const std::vector<ManuscriptSquare>& second = lines[1].squares;
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0].body, "え");
  EXPECT_EQ(second[1].body, "");  // a comma in a square of its own
  EXPECT_EQ(second[1].marks, "、");
  EXPECT_EQ(second[2].body, "ab");
  EXPECT_TRUE(second[2].half_width);
  EXPECT_FALSE(second[0].half_width);
}

struct CountCase {
  const char* what;
  ManuscriptOptions sheet;
  std::string text;
  SheetCount count;  // characters, lines, sheets, squares left
};

std::string repeated(std::string_view character, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += character;
  return text;
}

const CountCase kCountCases[] = {
    {"nothing", {20, 20}, "", {0, 0, 0, 0}},
    // 19 squares after the indent, then 20 a line: 399 characters in 20 lines, the 400th
    // alone on the 21st.
    {"400 characters are more than a sheet", {20, 20}, repeated("あ", 400), {400, 21, 2, 399}},
    {"the same on 20 x 10 sheets", {20, 10}, repeated("あ", 400), {400, 21, 3, 199}},
    {"399 fill a sheet exactly", {20, 20}, repeated("あ", 399), {399, 20, 1, 0}},
    {"a hung full stop takes no square", {20, 20}, repeated("あ", 399) + "。", {400, 20, 1, 0}},
    {"each paragraph begins a line", {20, 10}, "あ\nい\nう", {3, 3, 1, 20 * 10 - (2 * 20 + 2)}},
    {"。」 are two characters in one square", {5, 1}, "あ。」", {3, 1, 1, 2}},
    {"half-width pairs", {5, 1}, "abc", {3, 1, 1, 2}},
};

TEST(Manuscript, HandWorkedCounts) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.what);
    const SheetCount got = count_sheets(c.text, c.sheet);
    EXPECT_EQ(got.characters, c.count.characters);
    EXPECT_EQ(got.lines, c.count.lines);
    EXPECT_EQ(got.sheets, c.count.sheets);
    EXPECT_EQ(got.squares_left, c.count.squares_left);
    EXPECT_EQ(manuscript(c.text, c.sheet).size(), c.count.lines);
  }
}

TEST(Manuscript, RefusesSheetsItCannotLayOut) {
  for (const ManuscriptOptions& bad :
       {ManuscriptOptions{1, 20}, ManuscriptOptions{20, 0}, ManuscriptOptions{10001, 20}}) {
    try {
      count_sheets("あ", bad);
      ADD_FAILURE() << bad.columns << "x" << bad.rows;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), Error::Code::invalid_argument);
    }
  }
  try {
    manuscript("a", {20, 20, Encoding::utf16});
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.code(), Error::Code::unsupported_encoding);
  }
}

TEST(Manuscript, TellsUtf8FromShiftJis) {
  EXPECT_EQ(text_encoding(""), Encoding::utf8);
  EXPECT_EQ(text_encoding("\xef\xbb\xbf"
                          "あ\n"),
            Encoding::utf8);
  EXPECT_EQ(text_encoding(testing::sjis("あいう")), Encoding::shift_jis);
  EXPECT_EQ(text_encoding("abc"), Encoding::utf8);
  // UTF-8 without the mark, and bytes valid both ways: C3 BD is ý in UTF-8 and ﾃｽ in Shift-JIS,
  // which a Japanese text holds far more likely.
  EXPECT_EQ(text_encoding("猫\n古い時計\n"), Encoding::utf8);
  EXPECT_EQ(text_encoding("\xc3\xbd\n"), Encoding::shift_jis);  // ﾃｽ
  EXPECT_THROW(text_encoding("\xff\xfe\x42\x30"), Error);       // UTF-16LE あ
  // A byte-order mark is no character of the text.
  EXPECT_EQ(count_sheets("\xef\xbb\xbf"
                         "あ")
                .characters,
            1u);
}

TEST(ManuscriptTable, EachEntryIsItsReadableText) {
  const std::vector<std::string> readable = {"、", "。", "，", "．", "）", "」", "』", "】",
                                             "〕", "］", "｝", "〉", "》", "”",  "’"};
  ASSERT_EQ(std::size(genko::kHangingMarks), readable.size());
  for (std::size_t i = 0; i < readable.size(); ++i) {
    EXPECT_EQ(genko::kHangingMarks[i].shift_jis, testing::sjis(readable[i]));
    // Its code point, as the layout of a UTF-8 text finds it: the mark hangs.
    EXPECT_EQ(texts_of(manuscript("あ" + readable[i], {2, 1})).size(), 1u) << readable[i];
  }
  EXPECT_EQ(genko::kSharingStop.shift_jis, testing::sjis("。"));
  EXPECT_EQ(genko::kSharingBrackets[0].shift_jis, testing::sjis("」"));
  EXPECT_EQ(genko::kSharingBrackets[1].shift_jis, testing::sjis("』"));
}

// Whether \a lines keep the rules on a sheet \a columns wide: no line holds more squares, no
// line begins with a mark, and a mark shares a square with a character only where it hangs.
void expect_rules_held(const std::vector<ManuscriptLine>& lines, int columns) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<ManuscriptSquare>& squares = lines[i].squares;
    ASSERT_FALSE(squares.empty());
    EXPECT_LE(squares.size(), static_cast<std::size_t>(columns)) << i;
    EXPECT_FALSE(squares[0].body.empty()) << "line " << i << " begins with a mark";
    for (std::size_t s = 0; s + 1 < squares.size(); ++s)
      EXPECT_TRUE(squares[s].body.empty() || squares[s].marks.empty()) << i << ":" << s;
    if (!squares.back().body.empty() && !squares.back().marks.empty()) {
      EXPECT_EQ(squares.size(), static_cast<std::size_t>(columns)) << i;
    }
  }
}

TEST(ComposeLines, FillsExactlyTheLinesAsCharsCuts) {
  const Dictionary dictionary = Dictionary::load(MOJAK_SHIPPED_DICTIONARY);
  for (const ManuscriptOptions& sheet : {ManuscriptOptions{20, 20}, ManuscriptOptions{20, 10}}) {
    for (std::uint64_t sheets : {1u, 2u, 5u}) {
      for (std::uint32_t seed : {1u, 42u, 4711u}) {
        SCOPED_TRACE(std::to_string(sheet.rows) + " rows, " + std::to_string(sheets) +
                     " sheets, seed " + std::to_string(seed));
        const std::uint64_t wanted = sheets * static_cast<std::uint64_t>(sheet.rows);
        const std::uint64_t chars = characters_for_lines(dictionary, wanted, seed, sheet);
        const std::string text = compose(dictionary, Length::chars(chars), seed);
        std::string handed;
        compose_lines(dictionary, wanted, seed, sheet, [&](std::string_view paragraph) {
          if (!handed.empty()) handed += "\n\n";
          handed += paragraph;
        });
        EXPECT_EQ(handed, text);
        const std::vector<ManuscriptLine> lines = manuscript(text, sheet);
        EXPECT_EQ(lines.size(), wanted);
        expect_rules_held(lines, sheet.columns);
        EXPECT_TRUE(text.ends_with(dictionary.full_stop()));
        // One character more would run onto a further line.
        EXPECT_GT(count_sheets(compose(dictionary, Length::chars(chars + 1), seed), sheet).lines,
                  wanted);
      }
    }
  }
}

}  // namespace
}  // namespace mojak
