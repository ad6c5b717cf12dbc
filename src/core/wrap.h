// Wrapping a paragraph into lines by the Japanese rules for line breaks, in UTF-8 or Shift-JIS:
// the character tables and how wrap() sees a character.
//
// How mojak::wrap() behaves where the rules leave a choice:
// - An empty paragraph gives no lines; with \a indent it gives one line that holds the
//   ideographic space alone. In every case the lines joined give back the paragraph, with the
//   ideographic space in front when \a indent is set, and no line is empty.
// - Characters: in Shift-JIS a byte 0x81-0x9F or 0xE0-0xFC begins a two-byte character
//   whatever byte follows; one that ends the paragraph is a character of its own. In UTF-8
//   each byte that does not begin a well-formed sequence (as Unicode defines one: no overlong
//   form, no surrogate, nothing above U+10FFFF, nothing cut short) is a character of its own,
//   and the next character begins with the byte after it.
// - Width: a character counts half when it is one byte in Shift-JIS and printable (0x20-0x7E
//   and 0xA1-0xDF; U+0020-U+007E and U+FF61-U+FF9F in UTF-8). Every other character counts
//   one: a control byte (a tab, a line feed), a byte that forms no character, a character of
//   two bytes in Shift-JIS, and in UTF-8 any other code point (an emoji too).
// - The tables hold full-width characters, and the few one-byte characters of Latin runs. Other
//   ASCII punctuation such as ) ! ? % and the half-width ｡ ､ ｢ ｣ ｰ ｧ ｯ ｬ are ordinary
//   characters: they may begin and end a line and never hang.
// - A Latin run is a row of Latin letters and digits (ASCII, full width, and in UTF-8 the
//   accented letters of U+00C0-U+024F) with at most one of the marks - . , ' : / @ _ between
//   two of them: "Wi-Fi", "2024", "3.14", "e-mail", "10,000" are never broken inside. A mark
//   that does not stand between two letters or digits is ordinary ("Wi-Fi." may break before
//   the full stop).
// - Two dashes in a row (――) are never broken between; a dash may begin and end a line.
// - 、。，． may not begin a line either. A line holds at most one character past the width,
//   the mark that would begin the next line; a mark that cannot hang (a second one in a row, or
//   one that a character that may not begin a line follows) goes to the next line with the
//   character before it, like any character that may not begin a line. Without hanging
//   (WrapOptions::hang false) every mark goes down so, and no line is wider than the width.
// - Characters that may not begin a line and opening brackets stay with their neighbours as
//   long as the line keeps at least one character: the line is then broken at the last place
//   within the width (or just after a hanging mark) that breaks no rule.
// - When no such place is on the line (the width is too small, or a run of characters that may
//   not begin or end a line, or a Latin run, is longer than a line), the width wins over the
//   rules: the line is broken where the width ends, after the hanging mark if one stands there
//   and marks hang. So at width 1 a character that may not begin a line still begins one when
//   the character before it fills its line ("きょう" gives "き", "ょ", "う"), and an opening
//   bracket that fills a line ends it.
// - The ideographic space of \a indent is an ordinary character: it may stand alone on the
//   first line when the character after it is taken down (width 2: "きょう" gives "　",
//   "きょ", "う").
// - The paragraph's first character begins the first line, whatever it is. Spaces are ordinary
//   characters and stay where they are, so a line may begin or end with one; a line feed inside
//   the paragraph is an ordinary character too, and counts one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mojak/mojak.h"

namespace mojak::wrapping {

/// What part a character takes in line breaking.
enum class Kind : unsigned char {
  ordinary,
  hanging,     // may hang past the width; may not begin a line
  no_begin,    // may not begin a line: takes the character before it to the next line
  no_end,      // an opening bracket, or a mark before a number: may not end a line
  latin,       // a letter or digit of a Latin run: never broken from the next one
  latin_mark,  // - . , ' : / @ _, which join the letters or digits on either side of them
  dash,        // never broken from a dash next to it
};

/// A character of the tables: its two bytes in Shift-JIS and its code point. Some code points
/// share their Shift-JIS bytes with another entry of the same table (〜 and ～, ― and —).
struct TableEntry {
  std::string_view shift_jis;
  char32_t code_point;
};

/// A range of letters or digits of Latin runs, from \a first to \a last in Unicode and from
/// \a shift_jis_first to \a shift_jis_last in Shift-JIS (empty: none there).
struct RangeEntry {
  std::string_view shift_jis_first;
  std::string_view shift_jis_last;
  char32_t first;
  char32_t last;
};

/// The marks that may hang past the width.
inline constexpr TableEntry kHangingMarks[] = {
    {"\x81\x41", 0x3001},  // 、
    {"\x81\x42", 0x3002},  // 。
    {"\x81\x43", 0xff0c},  // ，
    {"\x81\x44", 0xff0e},  // ．
};

/// The characters that may not begin a line.
inline constexpr TableEntry kNoBegin[] = {
    // Closing brackets and quotation marks.
    {"\x81\x6a", 0xff09},  // ）
    {"\x81\x76", 0x300d},  // 」
    {"\x81\x78", 0x300f},  // 』
    {"\x81\x7a", 0x3011},  // 】
    {"\x81\x6c", 0x3015},  // 〕
    {"\x81\x6e", 0xff3d},  // ］
    {"\x81\x70", 0xff5d},  // ｝
    {"\x81\x72", 0x3009},  // 〉
    {"\x81\x74", 0x300b},  // 》
    {"\x81\x68", 0x201d},  // ”
    {"\x81\x66", 0x2019},  // ’
    // The prolonged sound mark.
    {"\x81\x5b", 0x30fc},  // ー
    // Small kana.
    {"\x82\x9f", 0x3041},  // ぁ
    {"\x82\xa1", 0x3043},  // ぃ
    {"\x82\xa3", 0x3045},  // ぅ
    {"\x82\xa5", 0x3047},  // ぇ
    {"\x82\xa7", 0x3049},  // ぉ
    {"\x82\xc1", 0x3063},  // っ
    {"\x82\xe1", 0x3083},  // ゃ
    {"\x82\xe3", 0x3085},  // ゅ
    {"\x82\xe5", 0x3087},  // ょ
    {"\x82\xec", 0x308e},  // ゎ
    {"\x83\x40", 0x30a1},  // ァ
    {"\x83\x42", 0x30a3},  // ィ
    {"\x83\x44", 0x30a5},  // ゥ
    {"\x83\x46", 0x30a7},  // ェ
    {"\x83\x48", 0x30a9},  // ォ
    {"\x83\x62", 0x30c3},  // ッ
    {"\x83\x83", 0x30e3},  // ャ
    {"\x83\x85", 0x30e5},  // ュ
    {"\x83\x87", 0x30e7},  // ョ
    {"\x83\x8e", 0x30ee},  // ヮ
    {"\x83\x95", 0x30f5},  // ヵ
    {"\x83\x96", 0x30f6},  // ヶ
    // The middle dot, the colon and semicolon, the question and exclamation marks.
    {"\x81\x45", 0x30fb},  // ・
    {"\x81\x46", 0xff1a},  // ：
    {"\x81\x47", 0xff1b},  // ；
    {"\x81\x48", 0xff1f},  // ？
    {"\x81\x49", 0xff01},  // ！
    // The iteration marks.
    {"\x81\x54", 0x309d},  // ゝ
    {"\x81\x55", 0x309e},  // ゞ
    {"\x81\x52", 0x30fd},  // ヽ
    {"\x81\x53", 0x30fe},  // ヾ
    {"\x81\x58", 0x3005},  // 々
    // The units and marks that follow a number.
    {"\x81\x93", 0xff05},  // ％
    {"\x81\x8b", 0x00b0},  // °
    {"\x81\xf1", 0x2030},  // ‰
    {"\x81\x8e", 0x2103},  // ℃
    {"\x81\x8c", 0x2032},  // ′
    {"\x81\x8d", 0x2033},  // ″
    // The leaders, which stay with the character before them and with each other.
    {"\x81\x63", 0x2026},  // …
    {"\x81\x64", 0x2025},  // ‥
    // The wave dashes, one character in Shift-JIS.
    {"\x81\x60", 0x301c},  // 〜
    {"\x81\x60", 0xff5e},  // ～
};

/// The opening brackets and quotation marks, which may not end a line.
inline constexpr TableEntry kNoEnd[] = {
    {"\x81\x69", 0xff08},  // （
    {"\x81\x75", 0x300c},  // 「
    {"\x81\x77", 0x300e},  // 『
    {"\x81\x79", 0x3010},  // 【
    {"\x81\x6b", 0x3014},  // 〔
    {"\x81\x6d", 0xff3b},  // ［
    {"\x81\x6f", 0xff5b},  // ｛
    {"\x81\x71", 0x3008},  // 〈
    {"\x81\x73", 0x300a},  // 《
    {"\x81\x67", 0x201c},  // “
    {"\x81\x65", 0x2018},  // ‘
    // The marks that go before a number.
    {"\x81\x8f", 0xffe5},  // ￥
    {"\x81\x90", 0xff04},  // ＄
    {"\x81\x94", 0xff03},  // ＃
};

/// The dashes, one character in Shift-JIS.
inline constexpr TableEntry kDashes[] = {
    {"\x81\x5c", 0x2015},  // ―
    {"\x81\x5c", 0x2014},  // —
};

/// The letters and digits of Latin runs.
inline constexpr RangeEntry kLatinLetters[] = {
    {"0", "9", U'0', U'9'},
    {"A", "Z", U'A', U'Z'},
    {"a", "z", U'a', U'z'},
    {"", "", 0x00c0, 0x00d6},                  // À-Ö
    {"", "", 0x00d8, 0x00f6},                  // Ø-ö
    {"", "", 0x00f8, 0x024f},                  // ø-ɏ
    {"\x82\x4f", "\x82\x58", 0xff10, 0xff19},  // ０-９
    {"\x82\x60", "\x82\x79", 0xff21, 0xff3a},  // Ａ-Ｚ
    {"\x82\x81", "\x82\x9a", 0xff41, 0xff5a},  // ａ-ｚ
};

/// The marks that join two letters or digits of a Latin run, one byte each in both encodings.
inline constexpr std::string_view kLatinMarks = "-.,':/@_";

/// What \a indent puts first.
inline constexpr TableEntry kIdeographicSpace = {"\x81\x40", 0x3000};  // 　

/// A character as wrapping sees it.
struct Character {
  std::uint32_t size;         // in bytes, 1 to 4; a whole ruby group when ruby is laid out
  std::uint32_t half_widths;  // 1 for a character that counts half, 2 for one that counts one
                              // (a ruby group: its base's)
  Kind kind;
};

/// The character that \a text begins with; \a text must not be empty.
Character first_character(std::string_view text, Encoding encoding);

}  // namespace mojak::wrapping
