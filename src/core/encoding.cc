// Conversion between Shift-JIS and UTF-8, and from Shift-JIS to UTF-16, by the code page 932
// tables, and bytes named as messages name them.
#include "core/encoding.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace mojak::core {

namespace {

// The code page 932 code of every scalar value below U+10000, or cp932::kNoCode.
class ReverseTable {
 public:
  ReverseTable() : codes_(0x10000, cp932::kNoCode) {
    for (unsigned b = 0; b < 256; ++b)
      if (cp932::kSingle[b] != kReplacement)
        codes_[cp932::kSingle[b]] = static_cast<std::uint16_t>(b);
    for (unsigned i = 0; i < cp932::kLeadCount * cp932::kTrailCount; ++i) {
      if (cp932::kPairs[i] == kReplacement) continue;
      const unsigned row = i / cp932::kTrailCount;
      const unsigned lead = row < 31 ? 0x81 + row : 0xe0 + row - 31;
      codes_[cp932::kPairs[i]] =
          static_cast<std::uint16_t>(lead * 256 + cp932::kFirstTrail + i % cp932::kTrailCount);
    }
    for (std::size_t e = 0; e < cp932::kExceptionCount; ++e)
      if (cp932::kExceptionScalars[e] < 0x10000)
        codes_[cp932::kExceptionScalars[e]] = cp932::kExceptionCodes[e];
  }
  std::uint16_t code(char32_t c) const {
    if (c < 0x10000) return codes_[c];
    const char32_t* end = cp932::kExceptionScalars + cp932::kExceptionCount;
    const char32_t* found = std::lower_bound(cp932::kExceptionScalars, end, c);
    return found != end && *found == c ? cp932::kExceptionCodes[found - cp932::kExceptionScalars]
                                       : cp932::kNoCode;
  }

 private:
  std::vector<std::uint16_t> codes_;
};

}  // namespace

bool append_shift_jis(char32_t c, std::string& out) {
  static const ReverseTable table;
  const std::uint16_t code = table.code(c);
  if (code == cp932::kNoCode) return false;
  if (code == cp932::kNoBytes) return true;
  if (code > 0xff) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xff);
  return true;
}

void shift_jis_to_utf8(std::string_view text, std::string& out) {
  // A byte of Shift-JIS never takes more than three of UTF-8: the room is made once.
  const std::size_t start = out.size();
  out.resize(start + 3 * text.size());
  char* to = out.data() + start;
  for (ShiftJisCursor<LeadRule::trail_byte> cursor(text); !cursor.done();) {
    to = put_utf8(unicode_of(cursor.next()), to);  // at most three bytes: all below U+10000
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

void shift_jis_to_utf16(std::string_view text, std::string& out) {
  // A byte of Shift-JIS never takes more than one code unit, two bytes: the room is made once.
  const std::size_t start = out.size();
  out.resize(start + 2 * text.size());
  char* to = out.data() + start;
  for (ShiftJisCursor<LeadRule::trail_byte> cursor(text); !cursor.done();) {
    const char32_t c = unicode_of(cursor.next());  // below U+10000: one code unit
    *to++ = static_cast<char>(c & 0xff);
    *to++ = static_cast<char>(c >> 8);
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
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
