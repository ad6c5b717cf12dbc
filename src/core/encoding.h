// Shift-JIS (code page 932) characters and their conversion to UTF-8.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace mojak::core {

/// A byte that begins a two-byte Shift-JIS character.
inline bool is_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
}
/// A byte that may end a two-byte Shift-JIS character.
inline bool is_trail_byte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7e) || (b >= 0x80 && b <= 0xfc);
}

/// \a bytes as they are named in messages: "0x82 0xA2".
std::string hex_bytes(std::string_view bytes);

/// U+FFFD in UTF-8: what a byte sequence that forms no character becomes.
inline constexpr std::string_view kReplacementCharacter = "\xef\xbf\xbd";

/// Converts code page 932 to UTF-8 through iconv.
class Utf8Converter {
 public:
  Utf8Converter();
  ~Utf8Converter();
  Utf8Converter(const Utf8Converter&) = delete;
  Utf8Converter& operator=(const Utf8Converter&) = delete;

  /// False when the system has no converter for code page 932.
  bool available() const { return converter_ != kNone; }
  /// Appends the UTF-8 form of \a characters, which holds whole characters only; a character
  /// that is not in the code page becomes U+FFFD.
  void convert_characters(std::string_view characters, std::string& out);
  /// Appends the UTF-8 form of any text: a lead byte without a trail byte after it becomes
  /// U+FFFD too.
  void convert(std::string_view text, std::string& out);

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t converter_ = kNone;
};

/// \a utf8 in code page 932, when it is UTF-8 and every character of it converts; absent
/// otherwise.
std::optional<std::string> to_shift_jis(std::string_view utf8);

}  // namespace mojak::core
