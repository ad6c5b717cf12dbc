// The display form of Shift-JIS bytes: UTF-8 for a UTF-8 terminal, U+FFFD for what forms no
// character, characters split across writes, and caret form for the controls of outside text.
#include "platform/display_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

constexpr const char* kBad = "\xef\xbf\xbd";  // U+FFFD

struct Piece {
  std::string bytes;
  bool outside_text;
};

struct Case {
  const char* what;
  std::vector<Piece> pieces;  // one write each
  std::string shown;          // all that the terminal is sent, finish() included
};

std::string shown_by(platform::DisplayEncoder& encoder, const std::vector<Piece>& pieces) {
  std::string out;
  for (const Piece& piece : pieces) encoder.encode(piece.bytes, piece.outside_text, out);
  encoder.finish(out);
  return out;
}

TEST(DisplayEncoder, ConvertsShiftJisToUtf8) {
  const Case cases[] = {
      {"kanji and kana", {{sjis("自動作文ソフト"), false}}, "自動作文ソフト"},
      {"the wave dash of the banner", {{"\x81\x60", false}}, "～"},
      {"ASCII, backslash and tilde kept", {{"Ver.1.60 \\~", false}}, "Ver.1.60 \\~"},
      {"half-width katakana is one byte", {{"\xb1\xdd", true}}, "ｱﾝ"},
      {"user-defined area", {{"\xf0\x40", true}}, "\xee\x80\x80"},
      {"a lead byte cut off by a line feed", {{"\x82\n", true}}, std::string(kBad) + "\n"},
      {"bytes that begin no character",
       {{"\x80|\xa0|\xfd|\xff", true}},
       std::string(kBad) + "|" + kBad + "|" + kBad + "|" + kBad},
      {"a well-formed pair outside the code page is one character",
       {{"\x85\x40x", true}},
       std::string(kBad) + "x"},
      {"a lead byte at the very end", {{"a\x82", true}}, std::string("a") + kBad},
      {"split across two writes", {{"\x82", true}, {"\xa0\x82\xa2", true}}, "あい"},
      {"an empty write in between keeps the lead byte",
       {{"\x82", true}, {"", true}, {"\xa0", true}},
       "あ"},
      {"split between outside text and the program's own",
       {{"x\x82", true}, {"\xa0", false}},
       "xあ"},
      {"a held lead byte meets a line feed",
       {{"\x82", true}, {"\n\n", false}},
       std::string(kBad) + "\n\n"},
  };
  for (const Case& c : cases) {
    platform::DisplayEncoder encoder(true, true);
    ASSERT_TRUE(encoder.converts());
    EXPECT_EQ(shown_by(encoder, c.pieces), c.shown) << c.what;
  }
}

TEST(DisplayEncoder, ShowsControlsOfOutsideTextInCaretForm) {
  const Case cases[] = {
      {"a title-setting sequence", {{"\x1b]0;mojak\x07", true}}, "^[]0;mojak^G"},
      {"NUL, CR, unit separator and DEL", {{std::string("\0\r\x1f\x7f", 4), true}}, "^@^M^_^?"},
      {"tab and line feed lay out the text", {{"a\tb\nc", true}}, "a\tb\nc"},
      {"the program's own erase sequence passes", {{"\x1b[2J", false}}, "\x1b[2J"},
      {"a control between characters", {{sjis("猫") + "\x1b" + sjis("犬"), true}}, "猫^[犬"},
      {"a lead byte cut off by a control", {{"\x82\x1b[", true}}, std::string(kBad) + "^[["},
      {"a held lead byte meets a control",
       {{"\x82", true}, {"\x1b", true}},
       std::string(kBad) + "^["},
  };
  for (const Case& c : cases) {
    platform::DisplayEncoder encoder(true, true);
    EXPECT_EQ(shown_by(encoder, c.pieces), c.shown) << c.what;
  }
}

// Under the C locale or a Shift-JIS one the terminal reads the bytes themselves. A byte from
// 0x80 to 0x9F that begins no two-byte character would be a C1 control to a terminal in an 8-bit
// mode (0x9B begins a control sequence there): in outside text it is shown as M-^X.
TEST(DisplayEncoder, WithoutConversionKeepsTheBytesButNotTheControls) {
  const Case cases[] = {
      {"Shift-JIS unchanged", {{sjis("自動作文"), false}}, sjis("自動作文")},
      {"a character split across writes", {{"\x82", true}, {"\xa0", true}}, sjis("あ")},
      {"a lead byte cut off by a line feed", {{"\x82", true}, {"\n", false}}, "M-^B\n"},
      {"a lead byte at the very end", {{"a\x9f", true}}, "aM-^_"},
      {"a control sequence introducer",
       {{"\x9b"
         "2J",
         true}},
       "M-^[2J"},
      {"0x80, and a lead byte before a space", {{"\x80\x81 ", true}}, "M-^@M-^A "},
      {"bytes above the C1 range unchanged", {{"\xa0\xfd\xff", true}}, "\xa0\xfd\xff"},
      {"a lead byte before a trail byte that is 0x80 to 0x9F", {{"\x81\x9b", true}}, "\x81\x9b"},
      {"controls of outside text", {{sjis("猫") + "\x1b]0;\x07", true}}, sjis("猫") + "^[]0;^G"},
      {"the erase sequence", {{"\x1b[2J", false}}, "\x1b[2J"},
      {"the program's own text unchanged", {{"\x9b", false}}, "\x9b"},
  };
  for (const Case& c : cases) {
    platform::DisplayEncoder encoder(false, true);
    ASSERT_FALSE(encoder.converts());
    EXPECT_EQ(shown_by(encoder, c.pieces), c.shown) << c.what;
  }
}

}  // namespace
}  // namespace mojak::core
