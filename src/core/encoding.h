// Characters of Shift-JIS (code page 932) and of UTF-8, the conversion between the two and to
// UTF-16: the one place where the program reads the bytes of a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cp932_table.h"

namespace mojak::core {

/// A byte that begins a two-byte Shift-JIS character.
constexpr bool is_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
}
/// A byte that may end a two-byte Shift-JIS character.
constexpr bool is_trail_byte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc);
}

/// How a lead byte takes the byte after it into its character.
enum class LeadRule {
  /// Whatever that byte is: how the composer and the filters read phrases.
  any_byte,
  /// Only a byte that may end a character; before any other the lead byte stands alone: how
  /// text is converted, counted, wrapped for the screen and checked.
  trail_byte,
};

/// One Shift-JIS character of a text.
struct ShiftJisCharacter {
  unsigned code = 0;     ///< its byte, or its first byte x 256 + its second
  std::size_t size = 0;  ///< 1 or 2 bytes
  /// A lead byte that took no byte after it: the text ends there, or (LeadRule::trail_byte)
  /// the byte after it may not end a character.
  bool lone_lead = false;
};

/// The character that begins at byte \a at of \a text (before its end), read by \a rule.
/// Always inlined: it is the step of the filters' walks, which run for every pick.
template <LeadRule rule>
[[gnu::always_inline]] constexpr ShiftJisCharacter shift_jis_character(std::string_view text,
                                                                       std::size_t at) {
  const auto first = static_cast<unsigned char>(text[at]);
  if (!is_lead_byte(first)) return {first, 1, false};
  if (at + 1 >= text.size()) return {first, 1, true};
  const auto second = static_cast<unsigned char>(text[at + 1]);
  if (rule == LeadRule::trail_byte && !is_trail_byte(second)) return {first, 1, true};
  return {first * 256u + second, 2, false};
}

/// Walks the characters of a text, read by \a rule, from its first byte to its last.
template <LeadRule rule>
class ShiftJisCursor {
 public:
  constexpr explicit ShiftJisCursor(std::string_view text, std::size_t at = 0)
      : text_(text), at_(at) {}
  constexpr bool done() const { return at_ >= text_.size(); }
  /// Where the next character begins.
  constexpr std::size_t position() const { return at_; }
  /// The next character, stepped over; not when done().
  constexpr ShiftJisCharacter next() {
    const ShiftJisCharacter c = shift_jis_character<rule>(text_, at_);
    at_ += c.size;
    return c;
  }

 private:
  std::string_view text_;
  std::size_t at_;
};

/// What a byte sequence that forms no character becomes: U+FFFD, and its UTF-8 form.
inline constexpr char32_t kReplacement = 0xfffd;
inline constexpr std::string_view kReplacementCharacter = "\xef\xbf\xbd";

/// The Unicode scalar value of \a c in code page 932: kReplacement when the code page has none
/// (a lone lead byte among them).
inline char32_t unicode_of(const ShiftJisCharacter& c) {
  if (c.size == 1) return c.lone_lead ? kReplacement : cp932::kSingle[c.code];
  const unsigned lead = c.code >> 8, trail = c.code & 0xff;
  if (trail < cp932::kFirstTrail || trail >= cp932::kFirstTrail + cp932::kTrailCount)
    return kReplacement;  // read by LeadRule::any_byte
  const unsigned row = lead < 0xa0 ? lead - 0x81 : lead - 0xe0 + 31;
  return cp932::kPairs[row * cp932::kTrailCount + (trail - cp932::kFirstTrail)];
}

/// Writes the UTF-8 form of the scalar value \a c at \a to, which has room for it (at most four
/// bytes), and returns the end of what it wrote.
constexpr char* put_utf8(char32_t c, char* to) {
  if (c < 0x80) {
    *to++ = static_cast<char>(c);
    return to;
  }
  if (c < 0x800) {
    *to++ = static_cast<char>(0xc0 | c >> 6);
  } else {
    if (c < 0x10000) {
      *to++ = static_cast<char>(0xe0 | c >> 12);
    } else {
      *to++ = static_cast<char>(0xf0 | c >> 18);
      *to++ = static_cast<char>(0x80 | (c >> 12 & 0x3f));
    }
    *to++ = static_cast<char>(0x80 | (c >> 6 & 0x3f));
  }
  *to++ = static_cast<char>(0x80 | (c & 0x3f));
  return to;
}

/// Appends the UTF-8 form of the scalar value \a c.
inline void append_utf8(char32_t c, std::string& out) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(put_utf8(c, bytes) - bytes));
}

/// Appends the UTF-8 form of Shift-JIS \a text, read by LeadRule::trail_byte: a character that
/// is not in code page 932, and a lone lead byte, become U+FFFD.
void shift_jis_to_utf8(std::string_view text, std::string& out);
inline std::string shift_jis_to_utf8(std::string_view text) {
  std::string out;
  shift_jis_to_utf8(text, out);
  return out;
}

/// Appends the UTF-16 form of Shift-JIS \a text, read as shift_jis_to_utf8() reads it: one code
/// unit for each character (code page 932 holds nothing beyond U+FFFF), each as two bytes, the
/// low one first, as JavaScript strings hold them.
void shift_jis_to_utf16(std::string_view text, std::string& out);
inline std::string shift_jis_to_utf16(std::string_view text) {
  std::string out;
  shift_jis_to_utf16(text, out);
  return out;
}

/// One UTF-8 character at the start of a text.
struct Utf8Character {
  enum class Status { character, incomplete, invalid };
  Status status = Status::invalid;
  /// The bytes of the character; or of those that begin one and go wrong: as many as could
  /// still have begun a character (at least one).
  std::size_t size = 1;
  char32_t code = 0;  ///< the scalar value of a character
};

/// The UTF-8 character that \a text (not empty) begins with, by the well-formed sequences of
/// Unicode: no overlong form, no surrogate, nothing above U+10FFFF. Incomplete: the text ends
/// inside a sequence that was right so far.
constexpr Utf8Character utf8_character(std::string_view text) {
  using Status = Utf8Character::Status;
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return {Status::character, 1, first};
  std::size_t size = 0;
  unsigned low = 0x80, high = 0xbf;  // the range of the second byte
  char32_t code = 0;
  if (first >= 0xc2 && first <= 0xdf) {
    size = 2;
    code = first & 0x1f;
  } else if (first >= 0xe0 && first <= 0xef) {
    size = 3;
    code = first & 0x0f;
    if (first == 0xe0) low = 0xa0;   // no overlong form
    if (first == 0xed) high = 0x9f;  // no surrogate
  } else if (first >= 0xf0 && first <= 0xf4) {
    size = 4;
    code = first & 0x07;
    if (first == 0xf0) low = 0x90;   // no overlong form
    if (first == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    return {Status::invalid, 1, 0};
  }
  for (std::size_t i = 1; i < size; ++i) {
    if (i >= text.size()) return {Status::incomplete, i, 0};
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xbf)) return {Status::invalid, i, 0};
    code = code << 6 | (b & 0x3f);
  }
  return {Status::character, size, code};
}

/// Appends the code page 932 bytes of the scalar value \a c (none for a tag character); false,
/// appending nothing, when the code page has no code for it.
bool append_shift_jis(char32_t c, std::string& out);

/// \a utf8 in code page 932, when it is UTF-8 and every character of it converts; absent
/// otherwise.
std::optional<std::string> utf8_to_shift_jis(std::string_view utf8);

/// \a bytes as they are named in messages: "0x82 0xA2".
std::string hex_bytes(std::string_view bytes);

}  // namespace mojak::core
