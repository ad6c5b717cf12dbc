// Conversion between Shift-JIS and UTF-8 by the code page 932 tables, and bytes named as
// messages name them.
#include "core/encoding.h"

#include <cstdio>

namespace mojak::core {

void shift_jis_to_utf8(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size() + text.size() / 2);
  for (ShiftJisCursor<LeadRule::trail_byte> cursor(text); !cursor.done();)
    append_utf8(unicode_of(cursor.next()), out);
}

std::optional<std::string> utf8_to_shift_jis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Character c = utf8_character(utf8);
    if (c.status != Utf8Character::Status::character || !append_shift_jis(c.code, out))
      return std::nullopt;
    utf8.remove_prefix(c.size);
  }
  return out;
}

std::string hex_bytes(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%s0x%02X", text.empty() ? "" : " ",
                  static_cast<unsigned>(static_cast<unsigned char>(c)));
    text += hex;
  }
  return text;
}

}  // namespace mojak::core
