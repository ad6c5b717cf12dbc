// Wrapping a paragraph into lines: hand-worked cases in both encodings, the character tables
// against their readable text, and what holds for any text.
#include "core/wrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fake_platform.h"

namespace mojak {
namespace {

using wrapping::Kind;
using wrapping::TableEntry;

// Lets a case be written once in readable UTF-8 and run again in Shift-JIS. The conversion is the
// test helper's, so the expected bytes do not come from the wrapping code that is being tested.
std::string to_shift_jis(std::string_view utf8) { return testing::sjis(utf8); }

// Converts line by line, so the expected breaks stay where they were in UTF-8 although the byte
// lengths change: あ is three bytes there and two in Shift-JIS. No lines give no lines.
std::vector<std::string> to_shift_jis(const std::vector<std::string>& utf8_lines) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8_lines) lines.push_back(to_shift_jis(line));
  return lines;
}

// Encodes by hand, with the shortest form for each range, so that a table's code point can be
// compared with the readable text. Nothing rejects surrogates or values above U+10FFFF; the caller
// passes real characters.
std::string to_utf8(char32_t code_point) {
  std::string bytes;
  if (code_point < 0x80) {
    bytes += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    // Shifts bind tighter than & and |, so this is 0xc0 | (code_point >> 6). No mask is needed,
    // since a value below 0x800 leaves at most five bits: U+00B0 gives C2 B0.
    bytes += static_cast<char>(0xc0 | code_point >> 6);
    bytes += static_cast<char>(0x80 | (code_point & 0x3f));
  } else if (code_point < 0x10000) {
    // U+3042 (あ) gives 0xe0 | 3, 0x80 | 0x01 and 0x80 | 0x02, that is E3 81 82.
    bytes += static_cast<char>(0xe0 | code_point >> 12);
    bytes += static_cast<char>(0x80 | (code_point >> 6 & 0x3f));
    bytes += static_cast<char>(0x80 | (code_point & 0x3f));
  } else {
    // U+1F600 gives F0 9F 98 80: the top three bits, then three groups of six.
    bytes += static_cast<char>(0xf0 | code_point >> 18);
    bytes += static_cast<char>(0x80 | (code_point >> 12 & 0x3f));
    bytes += static_cast<char>(0x80 | (code_point >> 6 & 0x3f));
    bytes += static_cast<char>(0x80 | (code_point & 0x3f));
  }
  return bytes;
}

// Goes into trace messages only, to tell which of the two runs failed.
const char* name(Encoding encoding) { return encoding == Encoding::utf8 ? "UTF-8" : "Shift-JIS"; }

// Which encodings a case is run in: "both" cases are written in UTF-8 and converted to
// Shift-JIS, input and lines alike, for the second run.
enum class In { both, utf8, shift_jis };

// One paragraph and the lines expected of it. The bytes of input and lines are UTF-8 for In::both
// and In::utf8, and raw Shift-JIS for In::shift_jis. Both are held as std::string because some
// cases contain a NUL, which has to be given with an explicit length.
struct Case {
  std::string_view about;
  std::string input;
  int width;
  bool indent;
  In in;
  std::vector<std::string> lines;
};

// Each expectation is worked out by hand from the rules; the width is in full-width places.
const std::vector<Case>& cases() {
  // clang-format off
  static const std::vector<Case> kCases = {
      // Plain breaking.
      {"three a line, then the rest",
       "あいうえおかきく", 3, false, In::both, {"あいう", "えおか", "きく"}},
      {"a paragraph that fills its one line exactly",
       "あいうえ", 4, false, In::both, {"あいうえ"}},
      {"a line wider than the paragraph",
       "あいう", 100, false, In::both, {"あいう"}},
      {"two sentences: the 。 inside a line stays, the last one hangs",
       "吾輩は猫である。名前はまだ無い。", 5, false, In::both,
       {"吾輩は猫で", "ある。名前", "はまだ無い。"}},

      // Hanging marks.
      {"、 that would begin a line hangs",
       "あいう、えお", 3, false, In::both, {"あいう、", "えお"}},
      {"。 hangs at the paragraph's end",
       "あいう。", 3, false, In::both, {"あいう。"}},
      {"。 hangs on each line",
       "あい。うえ。", 2, false, In::both, {"あい。", "うえ。"}},
      {"， and ． hang too",
       "あい，うえ．お", 2, false, In::both, {"あい，", "うえ．", "お"}},
      {"、 within the width does not hang",
       "あい、うえお", 4, false, In::both, {"あい、う", "えお"}},
      {"one mark hangs at most: 。。 go down with う",
       "あいう。。え", 3, false, In::both, {"あい", "う。。", "え"}},
      {"。 before 」 cannot hang: both go down with う",
       "あいう。」え", 3, false, In::both, {"あい", "う。」", "え"}},

      // Characters that may not begin a line.
      {"a small kana takes き along",
       "あいきょう", 3, false, In::both, {"あい", "きょう"}},
      {"ー takes the character before it along, twice",
       "あいコーヒー", 3, false, In::both, {"あい", "コー", "ヒー"}},
      {"a closing bracket takes う along",
       "あいう」え", 3, false, In::both, {"あい", "う」え"}},
      {"ょっ go along together",
       "あいちょっと", 3, false, In::both, {"あい", "ちょっ", "と"}},
      {"」」 go along together",
       "あいう」」え", 3, false, In::both, {"あい", "う」」", "え"}},
      {"！？ go along together",
       "あいう！？", 3, false, In::both, {"あい", "う！？"}},
      {"々 takes 人 along",
       "あい人々", 3, false, In::both, {"あい", "人々"}},

      // Opening brackets.
      {"an opening bracket at the end of a line is carried down",
       "あい「うえ", 3, false, In::both, {"あい", "「うえ"}},
      {"「 carried down, then 」 takes え along",
       "あい「うえ」", 3, false, In::both, {"あい", "「う", "え」"}},
      {"「『 are carried down together",
       "あい「『う", 4, false, In::both, {"あい", "「『う"}},

      // One-byte characters count half.
      {"ASCII: four a line at width 2",
       "abcdefghi", 2, false, In::both, {"abcd", "efgh", "i"}},
      {"ASCII and full width: 1 + 1 + 2",
       "abあcd", 2, false, In::both, {"abあ", "cd"}},
      {"a full-width character does not fit in the half place left",
       "aあい", 2, false, In::both, {"aあ", "い"}},
      {"half-width katakana: four a line at width 2",
       "ｱｲｳｴｵ", 2, false, In::both, {"ｱｲｳｴ", "ｵ"}},
      {"half-width ｡ is ordinary: it does not hang",
       "ｱｲｳｴ｡", 2, false, In::both, {"ｱｲｳｴ", "｡"}},
      {"ASCII ) is ordinary: it begins a line",
       "abcd)", 2, false, In::both, {"abcd", ")"}},
      {"spaces are kept where they are; cd is a Latin run",
       "ab cd", 1, false, In::both, {"ab", " ", "cd"}},
      {"a tab counts one",
       "a\tb", 1, false, In::both, {"a", "\t", "b"}},

      // Latin runs are never broken inside.
      {"Wi-Fi goes down whole, - between two letters",
       "あいWi-Fiを", 3, false, In::both, {"あい", "Wi-Fi", "を"}},
      {"a year goes down whole",
       "今年は2024年", 4, false, In::both, {"今年は", "2024年"}},
      {"3.14: the point joins the digits",
       "円周率3.14", 4, false, In::both, {"円周率", "3.14"}},
      {"10,000: the comma joins the digits",
       "約10,000円", 3, false, In::both, {"約", "10,000", "円"}},
      {"full-width digits are a Latin run too",
       "西暦２０２４年", 4, false, In::both, {"西暦", "２０２４", "年"}},
      {"accented letters are a Latin run too",
       "あdéjà", 3, false, In::utf8, {"あ", "déjà"}},
      {"a mark that joins nothing may begin a line",
       "abcd-あ", 2, false, In::both, {"abcd", "-あ"}},
      {"two marks in a row join nothing",
       "ab--cd", 2, false, In::both, {"ab--", "cd"}},
      {"a Latin run longer than a line: the width wins",
       "e-mailで", 2, false, In::both, {"e-ma", "ilで"}},

      // Marks around numbers, leaders, dashes and wave dashes.
      {"％ takes the number along, and the number its digits",
       "あ50％", 2, false, In::both, {"あ", "50％"}},
      {"…… take the character before them along",
       "あいう……", 3, false, In::both, {"あい", "う……"}},
      {"…… are never broken between",
       "あい……う", 3, false, In::both, {"あ", "い……", "う"}},
      {"―― are never broken between, and may begin a line",
       "あい――う", 3, false, In::both, {"あい", "――う"}},
      {"—— (U+2014) are never broken between",
       "あい——う", 3, false, In::both, {"あい", "——う"}},
      {"―― may end a line",
       "あ――い", 3, false, In::both, {"あ――", "い"}},
      {"〜 takes the character before it along",
       "あい〜う", 2, false, In::both, {"あ", "い〜", "う"}},
      {"￥ is carried down with its number",
       "あい￥100", 3, false, In::both, {"あい", "￥100"}},

      // The indent.
      {"the ideographic space takes its place on the first line",
       "あいうえお", 3, true, In::both, {"　あい", "うえお"}},
      {"the indent, then a hanging 。",
       "あ。い", 2, true, In::both, {"　あ。", "い"}},
      {"き taken down leaves the indent alone on the first line",
       "きょう", 2, true, In::both, {"　", "きょ", "う"}},

      // Width 1 and 2.
      {"width 1: one full-width character a line",
       "あいう", 1, false, In::both, {"あ", "い", "う"}},
      {"width 1: two ASCII characters a line",
       "abc", 1, false, In::both, {"ab", "c"}},
      {"width 1: a half-width character and a full-width one do not share a line",
       "aあ", 1, false, In::both, {"a", "あ"}},
      {"width 1: marks still hang",
       "あ、い。", 1, false, In::both, {"あ、", "い。"}},
      {"width 1: the width wins, ょ begins a line",
       "きょう", 1, false, In::both, {"き", "ょ", "う"}},
      {"width 1: the width wins, 「 ends a line",
       "「あ」", 1, false, In::both, {"「", "あ", "」"}},
      {"width 1: the indent alone on the first line",
       "あ", 1, true, In::both, {"　", "あ"}},
      {"width 2: a small kana takes き along",
       "あきょう", 2, false, In::both, {"あ", "きょ", "う"}},
      {"width 2: い。 go down, then 」 cannot follow them: the width wins",
       "あい。」", 2, false, In::both, {"あ", "い。", "」"}},
      {"width 2: a run of っ longer than a line: the width wins",
       "あっっっ", 2, false, In::both, {"あっ", "っっ"}},

      // The empty paragraph.
      {"no lines",
       "", 3, false, In::both, {}},
      {"with the indent: one line of the ideographic space alone",
       "", 3, true, In::both, {"　"}},

      // UTF-8 that is not valid: each stray byte counts one.
      {"a stray continuation byte",
       "a\x80" "b", 1, false, In::utf8, {"a", "\x80", "b"}},
      {"a sequence cut short: two stray bytes",
       "\xe3\x81" "a", 1, false, In::utf8, {"\xe3", "\x81", "a"}},
      {"a stray lead byte, then a whole あ",
       "\xe3\xe3\x81\x82", 1, false, In::utf8, {"\xe3", "\xe3\x81\x82"}},
      {"an overlong form: two stray bytes",
       "\xc0\xaf", 1, false, In::utf8, {"\xc0", "\xaf"}},
      {"a surrogate: three stray bytes",
       "\xed\xa0\x80", 1, false, In::utf8, {"\xed", "\xa0", "\x80"}},
      {"above U+10FFFF: four stray bytes, two a line",
       "\xf4\x90\x80\x80", 2, false, In::utf8, {"\xf4\x90", "\x80\x80"}},
      {"FE and FF",
       "\xfe\xff", 1, false, In::utf8, {"\xfe", "\xff"}},
      {"a four-byte character is kept whole and counts one",
       "\xf0\x9f\x98\x80" "ab", 1, false, In::utf8, {"\xf0\x9f\x98\x80", "ab"}},
      {"U+FF9F counts half, U+FFA0 counts one",
       "\xef\xbe\x9f\xef\xbe\x9f\xef\xbe\xa0", 1, false, In::utf8,
       {"\xef\xbe\x9f\xef\xbe\x9f", "\xef\xbe\xa0"}},
      {"a NUL counts one",
       std::string("a\0b", 3), 1, false, In::utf8, {"a", std::string(1, '\0'), "b"}},

      // Shift-JIS bytes that form no character, and lead bytes.
      {"a lead byte that ends the paragraph is a character of its own",
       "\x82\xa0\x82", 1, false, In::shift_jis, {"\x82\xa0", "\x82"}},
      {"a lead byte takes the ASCII byte after it",
       "\x81" "ab", 1, false, In::shift_jis, {"\x81" "a", "b"}},
      {"a lead byte takes a NUL after it",
       std::string("\x81\0b", 3), 1, false, In::shift_jis, {std::string("\x81\0", 2), "b"}},
      {"80, A0, FD, FE, FF count one each",
       "\x80\xa0\xfd\xfe\xff", 1, false, In::shift_jis, {"\x80", "\xa0", "\xfd", "\xfe", "\xff"}},
      {"lead bytes E0 and FC",
       "\xe0\x40\xfc\xfc", 1, false, In::shift_jis, {"\xe0\x40", "\xfc\xfc"}},
      {"A1 and DF count half",
       "\xa1\xdf\xa1", 1, false, In::shift_jis, {"\xa1\xdf", "\xa1"}},
      {"81 41 after the lead byte 82 is no 、: 82 81 is one character",
       "\x82\x81\x41", 1, false, In::shift_jis, {"\x82\x81", "\x41"}},
      {"、 hangs after ASCII",
       "ab\x81\x41", 1, false, In::shift_jis, {"ab\x81\x41"}},
  };
  // clang-format on
  return kCases;
}

// Runs each case in the encodings its In value names, and leaves the hang member out of the
// options. The expectations with hanging marks therefore rest on the default, which the test
// without hanging checks at its end.
TEST(Wrap, HandWorkedCases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.about) + " (width " + std::to_string(c.width) +
                 (c.indent ? ", indent)" : ")"));
    // True for In::both and In::utf8 alike, because both are written in UTF-8 and need no
    // conversion.
    if (c.in != In::shift_jis) {
      SCOPED_TRACE("UTF-8");
      EXPECT_EQ(wrap(c.input, {c.width, c.indent, Encoding::utf8}), c.lines);
    }
    // These inputs are passed as they stand: they are Shift-JIS bytes already, and some of them
    // form no character, so there is no UTF-8 text to convert them from.
    if (c.in == In::shift_jis) {
      SCOPED_TRACE("Shift-JIS");
      EXPECT_EQ(wrap(c.input, {c.width, c.indent, Encoding::shift_jis}), c.lines);
    } else if (c.in == In::both) {
      // The same paragraph has to break at the same characters in both encodings, so the expected
      // lines are converted and not worked out a second time.
      SCOPED_TRACE("Shift-JIS, converted");
      EXPECT_EQ(wrap(to_shift_jis(c.input), {c.width, c.indent, Encoding::shift_jis}),
                to_shift_jis(c.lines));
    }
  }
}

// Without hanging, worked out by hand the same way.
struct UnhungCase {
  // Has no In member, since every one of these cases is UTF-8 text that is run in both encodings.
  std::string_view about;
  std::string input;
  int width;
  bool indent;
  std::vector<std::string> lines;
};

// The counterpart of the hanging cases: a mark that would have hung now counts as a character that
// may not begin a line. "あいう、えお" at width 3 gives "あいう、" and "えお" with hanging; here う goes down
// with its 、 and the lines are "あい", "う、え" and "お".
TEST(Wrap, KeepsEveryLineWithinTheWidthWithoutHanging) {
  // clang-format off
  const std::vector<UnhungCase> cases = {
      {"、 takes う along", "あいう、えお", 3, false, {"あい", "う、え", "お"}},
      {"。 inside a line stays, the last one takes い along",
       "吾輩は猫である。名前はまだ無い。", 5, false,
       {"吾輩は猫で", "ある。名前", "はまだ無", "い。"}},
      {"the indent alone, then あ。", "あ。い", 2, true, {"　", "あ。", "い"}},
      {"width 1: the width wins, 。 begins a line", "あ。", 1, false, {"あ", "。"}},
      {"width 2: い。 fill the line, 」 begins the next", "あい。」", 2, false,
       {"あ", "い。", "」"}},
      {"hanging is the default", "あいう", 3, false, {"あいう"}},
  };
  // clang-format on
  for (const UnhungCase& c : cases) {
    SCOPED_TRACE(std::string(c.about) + " (width " + std::to_string(c.width) + ")");
    // The fourth member, false, is what turns hanging off; width, indent and encoding come before
    // it in that order.
    EXPECT_EQ(wrap(c.input, {c.width, c.indent, Encoding::utf8, false}), c.lines);
    EXPECT_EQ(wrap(to_shift_jis(c.input), {c.width, c.indent, Encoding::shift_jis, false}),
              to_shift_jis(c.lines));
  }
  // The hand-worked cases above pass only three members and expect marks to hang, so a change of
  // this default would break them too.
  EXPECT_TRUE(WrapOptions{}.hang);
}

// Leaves the encoding out of the options. Read as Shift-JIS, the bytes E3 81 82 E3 of "あい" would
// already be two full-width characters and fill width 2, so the first line would end after four
// bytes and not after six.
TEST(Wrap, UsesUtf8WhenNoEncodingIsGiven) {
  EXPECT_EQ(wrap("あいう", {.width = 2}), (std::vector<std::string>{"あい", "う"}));
  // The indent uses one of the two places on the first line, so only あ fits beside it.
  EXPECT_EQ(wrap("あいう", {.width = 2, .indent = true}),
            (std::vector<std::string>{"　あ", "いう"}));
}

// Wraps an empty text on purpose: with a valid width it gives no lines, so an error here can only
// come from the check of the width, which must not be skipped when there is nothing to wrap.
TEST(Wrap, RefusesAWidthBelowOne) {
  for (Encoding encoding : {Encoding::utf8, Encoding::shift_jis}) {
    // Zero is the nearest width refused. INT_MIN is the far end, where doubling the width to count
    // in half places would overflow an int.
    for (int width : {0, -1, INT_MIN}) {
      SCOPED_TRACE(std::string(name(encoding)) + ", width " + std::to_string(width));
      try {
        wrap("", {width, false, encoding});
        // Reached only when wrap returns. An exception of another type is not caught here and
        // fails the test by escaping from it.
        ADD_FAILURE() << "no error";
      } catch (const Error& error) {
        EXPECT_EQ(error.code(), Error::Code::invalid_argument);
      }
    }
  }
}

// Twice INT_MAX half places do not fit in an int, so a width doubled in that type would overflow.
// The text needs only 11 half places, four characters of two and three of one, and has to come
// back as one line.
TEST(Wrap, TakesTheLargestWidth) {
  EXPECT_EQ(wrap("あいう、abc", {.width = INT_MAX}), (std::vector<std::string>{"あいう、abc"}));
}

// The tables as the rules name them, in readable text, one character after another.
constexpr std::string_view kReadableHanging = "、。，．";
// The order matters here and in the other readable tables: expect_table compares entry by entry,
// so a character added to a wrapping table has to be added at the same position in its readable
// text.
constexpr std::string_view kReadableNoBegin =
    "）」』】〕］｝〉》”’"                          // closing brackets and quotation marks
    "ー"                                            // the prolonged sound mark
    "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"  // small kana
    "・：；？！"                                    // ・ the colon, semicolon, ? and !
    "ゝゞヽヾ々"                                    // the iteration marks
    "％°‰℃′″"                                       // what follows a number
    "…‥"                                            // the leaders
    "〜～";                                         // the wave dashes
// The signs that go before a number share this table with the brackets because they break alike:
// "あい￥100" at width 3 becomes "あい" and "￥100", as "あい「うえ" becomes "あい" and "「うえ".
constexpr std::string_view kReadableNoEnd =
    "（「『【〔［｛〈《“‘"  // opening brackets and quotation marks
    "￥＄＃";               // what goes before a number
// Two different dashes, U+2015 and then U+2014, which look alike in many fonts; swapping them
// makes expect_table fail.
constexpr std::string_view kReadableDashes = "―—";

// The characters of UTF-8 text.
std::vector<std::string_view> characters_of(std::string_view utf8) {
  // Takes a first byte and every continuation byte after it as one character, which is right for
  // valid UTF-8 only. The results are views into the argument, so its bytes must outlive them; the
  // callers here pass constants.
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t size = 1;
    // Continuation bytes have the form 10xxxxxx. For "、。" (E3 80 81 E3 80 82) the size grows to 3
    // and stops at the second E3; the length check comes first so that the last character does not
    // read past the end.
    while (at + size < utf8.size() &&
           (static_cast<unsigned char>(utf8[at + size]) & 0xc0) == 0x80) {
      ++size;
    }
    characters.push_back(utf8.substr(at, size));
    at += size;
  }
  return characters;
}

// N is deduced from the array itself, so a table that grows or shrinks is noticed without a count
// to keep up to date.
template <std::size_t N>
void expect_table(const TableEntry (&table)[N], std::string_view readable_text) {
  const std::vector<std::string_view> readable = characters_of(readable_text);
  // Has to be fatal: the loop runs to N and would index past the readable characters if there were
  // fewer of them. It leaves only this function, so the caller goes on to its other tables.
  ASSERT_EQ(N, readable.size());
  for (std::size_t i = 0; i < N; ++i) {
    SCOPED_TRACE(readable[i]);
    // Both forms of an entry are held against the same readable character, the Shift-JIS bytes by
    // converting the character and the code point by encoding it. An entry whose two forms name
    // different characters therefore fails at least one of the checks.
    EXPECT_EQ(table[i].shift_jis, to_shift_jis(readable[i]));
    EXPECT_EQ(to_utf8(table[i].code_point), readable[i]);
  }
}

TEST(WrapTables, EachEntryIsItsReadableText) {
  {
    // Each block ends the life of its trace, so a failure in a later table is not reported under
    // this name.
    SCOPED_TRACE("hanging marks");
    expect_table(wrapping::kHangingMarks, kReadableHanging);
  }
  {
    SCOPED_TRACE("may not begin a line");
    expect_table(wrapping::kNoBegin, kReadableNoBegin);
  }
  {
    SCOPED_TRACE("may not end a line");
    expect_table(wrapping::kNoEnd, kReadableNoEnd);
  }
  {
    SCOPED_TRACE("dashes");
    expect_table(wrapping::kDashes, kReadableDashes);
  }
  // The Latin letters: each range's ends in Shift-JIS, where it has them, are its code points.
  for (const wrapping::RangeEntry& range : wrapping::kLatinLetters) {
    SCOPED_TRACE(to_utf8(range.first) + "-" + to_utf8(range.last));
    // An empty first end marks a range that has no Shift-JIS form, and there is nothing to compare
    // for it.
    if (range.shift_jis_first.empty()) continue;
    EXPECT_EQ(range.shift_jis_first, to_shift_jis(to_utf8(range.first)));
    EXPECT_EQ(range.shift_jis_last, to_shift_jis(to_utf8(range.last)));
  }
  EXPECT_EQ(wrapping::kIdeographicSpace.shift_jis, to_shift_jis("　"));
  EXPECT_EQ(to_utf8(wrapping::kIdeographicSpace.code_point), "　");
}

// A character listed twice would have two rules to follow, or one entry too many. The readable
// texts stand for the real tables here because the test before this one holds them equal, entry by
// entry.
TEST(WrapTables, NoCharacterIsInTwoTables) {
  std::set<std::string_view> seen;
  for (std::string_view table :
       {kReadableHanging, kReadableNoBegin, kReadableNoEnd, kReadableDashes}) {
    for (std::string_view character : characters_of(table)) {
      // The set compares the bytes the views refer to, not their addresses, and insert reports
      // false for a character already present. A repetition inside one table is caught as well.
      EXPECT_TRUE(seen.insert(character).second) << character;
    }
  }
}

// Every entry of every table behaves as its table says, in both encodings: at width 2,
// "あい" + a hanging mark + "う" hangs it; "あい" + a character that may not begin a line takes
// い along; "あ" + an opening bracket + "い" carries the bracket down.
TEST(WrapTables, EachEntryBreaksAsItsTableSays) {
  // Runs the same small paragraphs in each encoding, so that an entry is found by its code point
  // in one pass and by its Shift-JIS bytes in the other.
  for (Encoding encoding : {Encoding::utf8, Encoding::shift_jis}) {
    const auto text = [encoding](std::string_view utf8) {
      return encoding == Encoding::utf8 ? std::string(utf8) : to_shift_jis(utf8);
    };
    // Takes the bytes from the entry itself and not from a conversion, so wrap is given exactly
    // what the table holds.
    const auto character = [encoding](const TableEntry& entry) {
      return encoding == Encoding::utf8 ? to_utf8(entry.code_point) : std::string(entry.shift_jis);
    };
    const std::string a = text("あ");
    const std::string i = text("い");
    const std::string u = text("う");
    for (const TableEntry& entry : wrapping::kHangingMarks) {
      SCOPED_TRACE(std::string(name(encoding)) + ", hanging " + to_utf8(entry.code_point));
      const std::string mark = character(entry);
      // At width 2, "あい" fills the line, so the mark stays on it only by hanging. An ordinary
      // character would begin the second line, before う.
      EXPECT_EQ(wrap(a + i + mark + u, {2, false, encoding}),
                (std::vector<std::string>{a + i + mark, u}));
    }
    for (const TableEntry& entry : wrapping::kNoBegin) {
      SCOPED_TRACE(std::string(name(encoding)) + ", no begin " + to_utf8(entry.code_point));
      const std::string mark = character(entry);
      // Without the rule the lines would be "あい" and the mark alone.
      EXPECT_EQ(wrap(a + i + mark, {2, false, encoding}), (std::vector<std::string>{a, i + mark}));
    }
    for (const TableEntry& entry : wrapping::kNoEnd) {
      SCOPED_TRACE(std::string(name(encoding)) + ", no end " + to_utf8(entry.code_point));
      const std::string mark = character(entry);
      // Without the rule the bracket would stay at the end of the first line, after あ, where it
      // just fits.
      EXPECT_EQ(wrap(a + mark + i, {2, false, encoding}), (std::vector<std::string>{a, mark + i}));
    }
    // "あ――い" at width 2: the second dash cannot be taken from the first, the first may begin
    // a line.
    for (const TableEntry& entry : wrapping::kDashes) {
      SCOPED_TRACE(std::string(name(encoding)) + ", dash " + to_utf8(entry.code_point));
      const std::string dash = character(entry);
      // After あ there is room for one dash only. Breaking between the two is not allowed, so both
      // go down and fill the second line, and い is left for a third.
      EXPECT_EQ(wrap(a + dash + dash + i, {2, false, encoding}),
                (std::vector<std::string>{a, dash + dash, i}));
    }
    // "ｱ" + two letters, at a width that breaks between them, takes both down; and "ｱｱｱ" + a
    // letter, a mark and a letter at width 2 takes the three down.
    const std::string half_a = text("ｱ");
    for (const wrapping::RangeEntry& range : wrapping::kLatinLetters) {
      // Trying both ends of a range shows a bound that is off by one, which a letter from the
      // middle would not.
      for (const char32_t letter : {range.first, range.last}) {
        SCOPED_TRACE(std::string(name(encoding)) + ", letter " + to_utf8(letter));
        if (encoding == Encoding::shift_jis && range.shift_jis_first.empty()) continue;
        const std::string l = encoding == Encoding::utf8 ? to_utf8(letter)
                              : letter == range.first    ? std::string(range.shift_jis_first)
                                                         : std::string(range.shift_jis_last);
        // The width must cut between the two letters but hold both on a line of their own. ASCII
        // letters take a half place each: at width 1, ｱ and one letter fill the line. Full-width
        // ones take a whole place: at width 2, ｱ and one letter use 3 of 4 half places and the
        // second does not fit, while the pair alone uses all 4.
        const int width = letter < 0x80 ? 1 : 2;
        EXPECT_EQ(wrap(half_a + l + l, {width, false, encoding}),
                  (std::vector<std::string>{half_a, l + l}));
      }
    }
    for (const char mark : wrapping::kLatinMarks) {
      SCOPED_TRACE(std::string(name(encoding)) + ", mark " + mark);
      // The three ｱ and the "a" fill the four half places of width 2. If the mark joined nothing,
      // the break would fall right there, before the mark; as it joins the letters, the three
      // characters go down together. The mark is one ASCII byte, the same in both encodings.
      EXPECT_EQ(
          wrap(half_a + half_a + half_a + "a" + mark + "b", {2, false, encoding}),
          (std::vector<std::string>{half_a + half_a + half_a, std::string("a") + mark + "b"}));
    }
  }
}

// What holds for any text, checked on random ones: the lines joined give back the text, no line
// is empty, every line ends on a character boundary, and every line is the longest that fits
// and keeps the rules, or the longest that fits when no line keeps them.
struct Decoded {
  // Holds one entry more than characters, so a line that ends with the text finds its boundary
  // here too. "あa" in UTF-8 gives 0, 3, 4.
  std::vector<std::size_t> offsets;  // where each character begins, then the end of the text
  std::vector<wrapping::Character> characters;
};

// Splits the text with first_character, one character at a time; the loop relies on each having a
// size of at least one byte. An empty text gives the single offset 0.
Decoded decode(std::string_view text, Encoding encoding) {
  Decoded decoded;
  std::size_t at = 0;
  while (at < text.size()) {
    decoded.offsets.push_back(at);
    decoded.characters.push_back(wrapping::first_character(text.substr(at), encoding));
    at += decoded.characters.back().size;
  }
  decoded.offsets.push_back(at);
  return decoded;
}

// Works out each line again by trying every possible end, and compares the result with what wrap
// chose. Widths and kinds come from first_character, so this tests the choice of the breaks;
// whether the tables are right is for the WrapTables tests.
void expect_wrapped_well(const std::string& text, int width, bool indent, Encoding encoding,
                         bool hang) {
  const std::vector<std::string> lines = wrap(text, {width, indent, encoding, hang});
  // The indent is put in front as an ordinary part of the text, so it is counted in the width of
  // the first line and expected in the joined lines. 81 40 is the ideographic space in Shift-JIS.
  const std::string whole = (indent ? (encoding == Encoding::utf8 ? "　" : "\x81\x40") : "") + text;
  const Decoded decoded = decode(whole, encoding);
  const std::vector<wrapping::Character>& characters = decoded.characters;
  const std::size_t count = characters.size();
  // The range must not be empty, since its last character is looked at. Only that one may hang: at
  // width 2, "あい、" uses 6 half places, 4 without the mark, and fits; "あい。。" still uses 6 without
  // its last mark and does not.
  const auto fits = [&](std::size_t start, std::size_t end) {  // characters [start, end)
    long long used = 0;
    for (std::size_t k = start; k < end; ++k) used += characters[k].half_widths;
    // Doubled as a long long, so that a large width cannot overflow.
    if (used <= 2LL * width) return true;
    return hang && characters[end - 1].kind == Kind::hanging &&
           used - characters[end - 1].half_widths <= 2LL * width;
  };
  // Lets the checks below look one or two characters ahead without testing for the end of the
  // text.
  const auto kind = [&](std::size_t k) {  // the kind of character k, ordinary off the text
    return k < count ? characters[k].kind : Kind::ordinary;
  };
  const auto joined_in_run = [&](std::size_t k) {  // k is of a Latin run with k + 1
    // Two letters side by side always hold together. In "Wi-Fi" this covers W with i and F with i;
    // the two cases below cover both sides of the mark.
    if (kind(k) == Kind::latin && kind(k + 1) == Kind::latin) return true;
    // A letter holds on to the mark after it only if a letter follows the mark. In "Wi-Fi" the i
    // and the - stay together; in "abcd-あ" and "ab--cd" a break before the first - is allowed.
    if (kind(k) == Kind::latin && kind(k + 1) == Kind::latin_mark)
      return kind(k + 2) == Kind::latin;
    // The mark and the letter after it, joined only if a letter stands before the mark too. k is
    // unsigned, so the test for zero has to come before k - 1.
    return k > 0 && kind(k - 1) == Kind::latin && kind(k) == Kind::latin_mark &&
           kind(k + 1) == Kind::latin;
  };
  const auto keeps_rules = [&](std::size_t b) {  // a break before character b
    // The end of the text may follow anything, even an opening bracket. This has to be tested
    // first, because there is no character at index count.
    if (b == count) return true;
    // Hanging marks are barred from beginning a line whether or not hanging is on; fits alone
    // takes account of that option. b is at least 1 here, so b - 1 is a valid index.
    return characters[b - 1].kind != Kind::no_end && characters[b].kind != Kind::no_begin &&
           characters[b].kind != Kind::hanging &&
           !(characters[b - 1].kind == Kind::dash && characters[b].kind == Kind::dash) &&
           !joined_in_run(b - 1);
  };

  // The bytes of all lines so far, indent included; its length is the place in the whole text
  // where the current line ends.
  std::string joined;
  std::size_t start = 0;  // the index of the line's first character
  for (const std::string& line : lines) {
    ASSERT_FALSE(line.empty());
    joined += line;
    // The offsets rise steadily, so a binary search finds the first one not below the length. With
    // offsets 0, 3 and 6, a length of 3 is found exactly, while 4 leads to 6 and shows a break
    // inside a character.
    const auto boundary =
        std::lower_bound(decoded.offsets.begin(), decoded.offsets.end(), joined.size());
    // Fatal, because without a boundary there is no index from which to check the next line. The
    // end of the offsets is reached when the lines hold more bytes than the text.
    ASSERT_TRUE(boundary != decoded.offsets.end() && *boundary == joined.size())
        << "a line ends inside a character";
    const std::size_t next = static_cast<std::size_t>(boundary - decoded.offsets.begin());
    std::size_t longest_kept = 0;
    std::size_t longest = 0;
    // Stopping at the first length that does not fit loses none: a longer one uses more, and
    // taking a hanging mark off its end only leads back to a length that was already too wide.
    for (std::size_t b = start + 1; b <= count && fits(start, b); ++b) {
      longest = b;
      if (keeps_rules(b)) longest_kept = b;
    }
    // Zero can stand for "no break keeps the rules", since b starts at 1 or more. For "きょう" at
    // width 1 only き fits and ょ may not begin a line, so the longest length that fits, one
    // character, is expected.
    EXPECT_EQ(next, longest_kept != 0 ? longest_kept : longest);
    // Goes on from the break wrap made, not from the expected one, so one wrong break is not
    // reported again for the lines after it.
    start = next;
  }
  // The loop only sees the lines that were returned. This finds a text whose end is missing, and
  // characters that were changed without changing their length.
  EXPECT_EQ(joined, whole);
}

// Builds paragraphs from pieces that between them have every kind of character, so that rules meet
// in combinations the hand-worked cases do not have.
TEST(Wrap, AnyTextIsWrappedWell) {
  const std::vector<std::string> utf8_pieces = {
      "あ", "い", "漢", "字", "、", "。", "，", "．", "」", "）", "ー", "ょ", "ッ",
      "々", "「", "（", "“",  "・", "！", "a",  "b",  " ",  ")",  "ｱ",  "ｰ",  "\t",
      "　", "1",  "Ｆ", "-",  ".",  ",",  "―",  "…",  "％", "￥", "〜"};
  // Strays may join with what follows: E3 81 and then the stray 80 form one whole character, so
  // boundaries have to be found in the finished text and not taken from the pieces.
  const std::vector<std::string> utf8_strays = {"\x80", "\xe3\x81", "\xff", "\xed\xa0\x80",
                                                "\xc0\xaf"};
  // 81 and 9F are lead bytes that take the first byte of the next piece with them and so shift the
  // characters after it; 80, A0 and FD stand alone.
  const std::vector<std::string> shift_jis_strays = {"\x80", "\xa0", "\xfd", "\x81", "\x9f"};
  // A fixed seed, and the remainder instead of a library distribution, whose results differ
  // between implementations, give the same texts on every run, so the round in a trace is enough
  // to find a failure again.
  std::mt19937 random(20261220);
  for (Encoding encoding : {Encoding::utf8, Encoding::shift_jis}) {
    std::vector<std::string> pieces;
    for (const std::string& piece : utf8_pieces) {
      pieces.push_back(encoding == Encoding::utf8 ? piece : to_shift_jis(piece));
    }
    for (const std::string& stray : encoding == Encoding::utf8 ? utf8_strays : shift_jis_strays) {
      pieces.push_back(stray);
    }
    for (int round = 0; round < 3000; ++round) {
      std::string text;
      // From 0 to 39 pieces, so the empty paragraph comes up too, with the indent and without it.
      const int length = static_cast<int>(random() % 40);
      for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
      // Widths of 1 to 8 are small against the texts, which gives many breaks and often lines
      // where no allowed break fits.
      const int width = 1 + static_cast<int>(random() % 8);
      const bool indent = random() % 2 == 0;
      const bool hang = random() % 4 != 0;
      SCOPED_TRACE(std::string(name(encoding)) + ", round " + std::to_string(round) + ", width " +
                   std::to_string(width) + (hang ? "" : ", no hanging"));
      expect_wrapped_well(text, width, indent, encoding, hang);
      // A fatal failure in the helper ends only the helper. Stopping here reports the first bad
      // text alone and not up to 6000 of them.
      if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace mojak
