// The encoding module: the two rules of the Shift-JIS character walk, the UTF-8 decoder, and the
// code page 932 tables against the C library's CP932 converter for every code.
#include "core/encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "fake_platform.h"

namespace mojak::core {
namespace {

// One move of the cursor as the cases record it: the bytes taken and whether they were a lone lead
// byte. The code is left out, so a case checks only how the text is divided. The defaulted
// comparison lets whole vectors of steps be compared at once.
struct Step {
  std::size_t size;
  bool lone_lead;
  bool operator==(const Step&) const = default;
};

// Walks the whole text under one rule and records each step. The rule is a template argument, so
// the caller names it at compile time. The loop ends only because every next() moves the cursor
// forward.
template <LeadRule rule>
std::vector<Step> steps(std::string_view text) {
  std::vector<Step> found;
  for (ShiftJisCursor<rule> cursor(text); !cursor.done();) {
    const ShiftJisCharacter c = cursor.next();
    found.push_back({c.size, c.lone_lead});
  }
  return found;
}

// The rules part only where a lead byte is followed by a byte that cannot be a trail byte. For 82
// 20, any_byte takes both as one step of two, while trail_byte reports a lone lead of one byte and
// then the space by itself. A lead byte with nothing after it is lone under both.
TEST(ShiftJisCursor, EachRuleTakesTheByteAfterALeadByteOrNot) {
  const Step one{1, false}, two{2, false}, lone{1, true};
  struct Case {
    const char* what;
    std::string_view text;
    std::vector<Step> any_byte, trail_byte;
  } cases[] = {
      {"ASCII and a kana", "a\x82\xa0", {one, two}, {one, two}},  // aあ
      {"half-width kana, 0x80, 0xA0, 0xFD-0xFF",
       "\xb1\x80\xa0\xfd\xff",
       {one, one, one, one, one},
       {one, one, one, one, one}},
      {"a lead byte that ends the text", "a\x82", {one, lone}, {one, lone}},
      {"a lead byte before a space", "\x82\x20", {two}, {lone, one}},
      {"a lead byte before DEL", "\x82\x7f", {two}, {lone, one}},
      {"a lead byte before NUL", std::string_view("\x9f\0", 2), {two}, {lone, one}},
      {"a lead byte as a trail byte", "\x81\x81\x81", {two, lone}, {two, lone}},
      {"the last lead byte before the last trail byte", "\xfc\xfc", {two}, {two}},
      {"the first lead byte of the second range", "\xe0\x40", {two}, {two}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(steps<LeadRule::any_byte>(c.text), c.any_byte);
    EXPECT_EQ(steps<LeadRule::trail_byte>(c.text), c.trail_byte);
  }
  // The code of a character, and a cursor that starts inside a text.
  EXPECT_EQ((shift_jis_character<LeadRule::trail_byte>("a\x82\xa0", 1).code), 0x82a0u);  // あ
  // Offset 2 is the boundary after the first pair, so the first next() gives the second character
  // and the cursor is then done.
  ShiftJisCursor<LeadRule::any_byte> cursor("\x82\xa0\x82\xa2", 2);                      // あい
  EXPECT_EQ(cursor.next().code, 0x82a2u);
  EXPECT_TRUE(cursor.done());
}

// For a malformed sequence, size is the length of the part that could still have begun a
// character, and at least 1. E3 81 followed by A is invalid with size 2, leaving the A to be read
// next; in E0 80 80 the second byte is already impossible, so size is 1. A text that merely ends
// too early is incomplete instead of invalid.
TEST(Utf8Character, WellFormedSequencesOnly) {
  using Status = Utf8Character::Status;
  struct Case {
    const char* what;
    std::string_view text;
    Status status;
    std::size_t size;
    char32_t code;
  } cases[] = {
      {"ASCII", "A", Status::character, 1, U'A'},
      {"two bytes", "\xc3\xa9", Status::character, 2, 0xe9},              // é
      {"three bytes", "\xe3\x81\x82x", Status::character, 3, 0x3042},     // あ
      {"four bytes", "\xf0\x9f\x98\x80", Status::character, 4, 0x1f600},  // 😀
      {"the last scalar value", "\xf4\x8f\xbf\xbf", Status::character, 4, 0x10ffff},
      {"a byte that begins nothing", "\x80", Status::invalid, 1, 0},
      {"past the four-byte leads", "\xf5\x80\x80\x80", Status::invalid, 1, 0},
      {"an overlong form of two bytes", "\xc0\xaf", Status::invalid, 1, 0},
      {"an overlong form of three bytes", "\xe0\x80\x80", Status::invalid, 1, 0},
      {"a surrogate", "\xed\xa0\x80", Status::invalid, 1, 0},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", Status::invalid, 1, 0},
      {"a wrong third byte",
       "\xe3\x81"
       "A",
       Status::invalid, 2, 0},
      {"cut short", "\xe3\x81", Status::incomplete, 2, 0},
      {"cut short after its lead byte", "\xf0", Status::incomplete, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Character got = utf8_character(c.text);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.size, c.size);
    // The zero in the other rows only fills the field; the code is checked for characters alone.
    if (c.status == Status::character) {
      EXPECT_EQ(got.code, c.code);
    }
  }
}

TEST(Cp932, ConvertsBothWays) {
  // Some literals are cut in two before the letter a, because a hex escape takes every hex digit
  // that follows and would swallow it.
  struct Case {
    const char* what;
    std::string_view shift_jis, utf8;
  } to_utf8[] = {
      {"kana", "\x82\xa0\x82\xa2", "あい"},
      {"the wave dash of code page 932", "\x81\x60", "\xef\xbd\x9e"},  // ～ U+FF5E
      {"the backslash stays one", "\\", "\\"},
      {"half-width kana", "\xb1", "ｱ"},
      {"a pair that is not in the code page",
       "\x85\x40"
       "a",
       "\xef\xbf\xbd"
       "a"},
      {"a byte that is not",
       "\x80"
       "a",
       "\xef\xbf\xbd"
       "a"},
      {"a lone lead byte before a space", "\x82 ", "\xef\xbf\xbd "},
      {"a lone lead byte at the end", "a\x82", "a\xef\xbf\xbd"},
  };
  for (const Case& c : to_utf8) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shift_jis_to_utf8(c.shift_jis), c.utf8);
    // The UTF-16 expected here is made from the UTF-8 column by the C library, so one column
    // serves both conversions.
    EXPECT_EQ(shift_jis_to_utf16(c.shift_jis), testing::utf16_from_utf8(c.utf8));
  }
  // UTF-16 is appended, low byte first.
  std::string utf16 = "x";
  shift_jis_to_utf16("\x82\xa0", utf16);          // あ
  EXPECT_EQ(utf16, std::string("x\x42\x30", 3));  // x, U+3042
  // The Shift-JIS literals of these tests are the texts beside them.
  EXPECT_EQ(testing::sjis("あい猫は～"), "\x82\xa0\x82\xa2\x94\x4c\x82\xcd\x81\x60");
  EXPECT_EQ(utf8_to_shift_jis("猫は"), "\x94\x4c\x82\xcd");  // 猫は
  EXPECT_EQ(utf8_to_shift_jis("\xef\xbd\x9e"), "\x81\x60");  // ～
  // An empty text gives a present but empty string, which differs from the nullopt of a refusal.
  EXPECT_EQ(utf8_to_shift_jis(""), "");
  EXPECT_EQ(utf8_to_shift_jis("😀"), std::nullopt) << "not in the code page";
  EXPECT_EQ(utf8_to_shift_jis("\xe3\x81"), std::nullopt) << "not UTF-8";
}

// The C library's CP932 converter, one conversion at a time.
class Glibc {
 public:
  // The target encoding comes first, in the order that iconv_open takes. The object owns the
  // descriptor and closes it.
  Glibc(const char* to, const char* from) : converter_(iconv_open(to, from)) {}
  ~Glibc() {
    if (available()) iconv_close(converter_);
  }
  // iconv_open reports failure as -1 cast to its handle type, not as null. The tests ask this
  // before converting and skip when it is false.
  bool available() const { return converter_ != reinterpret_cast<iconv_t>(-1); }
  /// \a bytes converted, or absent when the converter refuses them.
  std::optional<std::string> convert(std::string_view bytes) {
    // Null buffers put the converter back in its initial state, so nothing from an earlier refused
    // text affects this one.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    // Room enough for the single characters passed here. A longer result would make iconv fail for
    // lack of space, which would look like a refusal.
    char out[16];
    char* to = out;
    std::size_t to_left = sizeof out;
    if (iconv(converter_, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1) ||
        in_left != 0)
      return std::nullopt;
    // The length comes from the space used, not from a terminator, so a NUL byte converts to a
    // string of one byte.
    return std::string(out, sizeof out - to_left);
  }

 private:
  iconv_t converter_;
};

// Every text of one or two bytes converts as the C library converts each of its characters
// (read by LeadRule::trail_byte), with U+FFFD for what it refuses.
TEST(Cp932, EveryCodeToUnicodeAsTheCLibraryConverts) {
  Glibc glibc("UTF-8", "CP932");
  if (!glibc.available()) GTEST_SKIP() << "the C library has no CP932 converter";
  // A refusal stands for one U+FFFD for the whole character, so a well-formed pair missing from
  // the code page expects one mark, not two.
  const auto expected = [&glibc](std::string_view character) {
    return glibc.convert(character).value_or(std::string(kReplacementCharacter));
  };
  int differences = 0;
  for (unsigned first = 0; first < 256; ++first) {
    const char one[1] = {static_cast<char>(first)};
    // This includes each lead byte alone, which the C library refuses as incomplete and which is
    // therefore expected as U+FFFD.
    EXPECT_EQ(shift_jis_to_utf8(std::string_view(one, 1)), expected(std::string_view(one, 1)))
        << "byte " << first;
    // The count of differences runs across all first bytes: after ten, no more pairs are tried,
    // though the single bytes still are.
    for (unsigned second = 0; second < 256 && differences < 10; ++second) {
      const char pair[2] = {static_cast<char>(first), static_cast<char>(second)};
      const std::string_view text(pair, 2);
      // Only a lead byte with a trail byte is converted as a unit. Otherwise each byte is
      // converted alone: 82 20 expects U+FFFD and then a space.
      const bool together = is_lead_byte(pair[0]) && is_trail_byte(pair[1]);
      const std::string want =
          together ? expected(text) : expected(text.substr(0, 1)) + expected(text.substr(1));
      const std::string got = shift_jis_to_utf8(text);
      if (got != want) {
        ++differences;
        ADD_FAILURE() << "bytes " << hex_bytes(text) << ": " << got << " instead of " << want;
      }
    }
  }
}

// Every Unicode scalar value converts to the code the C library gives it, or to nothing.
TEST(Cp932, EveryScalarValueToCodePage932AsTheCLibraryConverts) {
  Glibc glibc("CP932", "UTF-8");
  // Checks append_utf8 independently, so that a fault in building the input is not reported as one
  // in utf8_to_shift_jis.
  Glibc utf8_of("UTF-8", "UTF-32LE");
  if (!glibc.available() || !utf8_of.available())
    GTEST_SKIP() << "the C library has no CP932 converter";
  int differences = 0;
  for (char32_t c = 0; c <= 0x10ffff && differences < 10; ++c) {
    if (c >= 0xd800 && c <= 0xdfff) continue;  // no scalar value
    std::string utf8;
    append_utf8(c, utf8);
    // The value as UTF-32, low byte first: U+3042 becomes 42 30 00 00. The last byte is zero
    // because no scalar value exceeds 10FFFF.
    const unsigned char le[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                                 static_cast<unsigned char>(c >> 16), 0};
    const std::optional<std::string> reference =
        utf8_of.convert(std::string_view(reinterpret_cast<const char*>(le), 4));
    if (reference != utf8) {
      ++differences;
      ADD_FAILURE() << "U+" << std::hex << unsigned(c) << " in UTF-8: " << hex_bytes(utf8);
      continue;
    }
    const std::optional<std::string> want = glibc.convert(utf8);
    const std::optional<std::string> got = utf8_to_shift_jis(utf8);
    // Two absent results are equal, so this also requires both converters to refuse the same
    // characters.
    if (got != want) {
      ++differences;
      ADD_FAILURE() << "U+" << std::hex << unsigned(c) << ": " << (got ? hex_bytes(*got) : "none")
                    << " instead of " << (want ? hex_bytes(*want) : "none");
    }
  }
}

}  // namespace
}  // namespace mojak::core
