// Wrapping a paragraph into lines by the Japanese rules for line breaks.
#include "core/wrap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/encoding.h"
#include "core/out_of_memory.h"

namespace mojak {

namespace wrapping {
namespace {

// Every table entry is two bytes in Shift-JIS with a lead byte from 0x81 to 0x83, so the kinds
// of the Shift-JIS characters are looked up in a table of 3 x 256 entries.
constexpr unsigned kFirstTableLead = 0x81;
constexpr unsigned kLastTableLead = 0x83;
constexpr std::size_t kShiftJisTableSize = (kLastTableLead - kFirstTableLead + 1) * 256;

constexpr unsigned byte_at(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(text[i]);
}

template <std::size_t N>
constexpr bool in_table_leads(const TableEntry (&table)[N]) {
  for (const TableEntry& entry : table) {
    if (entry.shift_jis.size() != 2) return false;
    const unsigned lead = byte_at(entry.shift_jis, 0);
    if (lead < kFirstTableLead || lead > kLastTableLead) return false;
  }
  return true;
}
static_assert(in_table_leads(kHangingMarks) && in_table_leads(kNoBegin) && in_table_leads(kNoEnd));

constexpr std::size_t shift_jis_index(std::string_view two_bytes) {
  return (byte_at(two_bytes, 0) - kFirstTableLead) * 256 + byte_at(two_bytes, 1);
}

constexpr std::array<Kind, kShiftJisTableSize> shift_jis_kinds() {
  std::array<Kind, kShiftJisTableSize> kinds{};
  const auto mark = [&kinds](const auto& table, Kind kind) {
    for (const TableEntry& entry : table) kinds[shift_jis_index(entry.shift_jis)] = kind;
  };
  mark(kHangingMarks, Kind::hanging);
  mark(kNoBegin, Kind::no_begin);
  mark(kNoEnd, Kind::no_end);
  return kinds;
}
constexpr std::array<Kind, kShiftJisTableSize> kShiftJisKinds = shift_jis_kinds();

struct CodePointKind {
  char32_t code_point;
  Kind kind;
};
constexpr std::size_t kCodePointCount =
    std::size(kHangingMarks) + std::size(kNoBegin) + std::size(kNoEnd);

// The code points of the tables in ascending order, for a binary search.
constexpr std::array<CodePointKind, kCodePointCount> code_point_kinds() {
  std::array<CodePointKind, kCodePointCount> kinds{};
  std::size_t i = 0;
  const auto add = [&kinds, &i](const auto& table, Kind kind) {
    for (const TableEntry& entry : table) kinds[i++] = {entry.code_point, kind};
  };
  add(kHangingMarks, Kind::hanging);
  add(kNoBegin, Kind::no_begin);
  add(kNoEnd, Kind::no_end);
  std::sort(kinds.begin(), kinds.end(),
            [](CodePointKind a, CodePointKind b) { return a.code_point < b.code_point; });
  return kinds;
}
constexpr std::array<CodePointKind, kCodePointCount> kCodePointKinds = code_point_kinds();

Kind kind_of(char32_t code_point) {
  // Most characters (ASCII, kanji) lie outside the span of the tables.
  if (code_point < kCodePointKinds.front().code_point ||
      code_point > kCodePointKinds.back().code_point) {
    return Kind::ordinary;
  }
  const auto found = std::lower_bound(
      kCodePointKinds.begin(), kCodePointKinds.end(), code_point,
      [](CodePointKind entry, char32_t value) { return entry.code_point < value; });
  return found != kCodePointKinds.end() && found->code_point == code_point ? found->kind
                                                                           : Kind::ordinary;
}

// Whether a line may be broken before character \a b of \a characters, the rules alone
// considered: the character before it may end a line and it may begin one.
bool may_break_before(const std::vector<Character>& characters, std::size_t b) {
  if (characters[b - 1].kind == Kind::no_end) return false;
  return b == characters.size() ||
         (characters[b].kind != Kind::no_begin && characters[b].kind != Kind::hanging);
}

// Where the line that begins with character \a start and holds characters up to \a end within
// the width (\a end being the first that does not fit) is broken: the index of the character
// that begins the next line.
std::size_t break_point(const std::vector<Character>& characters, std::size_t start,
                        std::size_t end) {
  const bool hangs = characters[end].kind == Kind::hanging;
  if (hangs && may_break_before(characters, end + 1)) return end + 1;
  for (std::size_t b = end; b > start; --b) {
    if (may_break_before(characters, b)) return b;
  }
  // No place on the line keeps the rules: the width wins.
  return hangs ? end + 1 : end;
}

}  // namespace

Character first_character(std::string_view text, Encoding encoding) {
  const unsigned lead = byte_at(text, 0);
  if (encoding == Encoding::shift_jis) {
    if (core::shift_jis_character<core::LeadRule::any_byte>(text, 0).size == 2) {
      const Kind kind = lead >= kFirstTableLead && lead <= kLastTableLead
                            ? kShiftJisKinds[shift_jis_index(text.substr(0, 2))]
                            : Kind::ordinary;
      return {2, 2, kind};
    }
    const bool half = (lead >= 0x20 && lead <= 0x7e) || (lead >= 0xa1 && lead <= 0xdf);
    return {1, static_cast<unsigned char>(half ? 1 : 2), Kind::ordinary};
  }
  const core::Utf8Character c = core::utf8_character(text);
  if (c.status != core::Utf8Character::Status::character) return {1, 2, Kind::ordinary};
  const char32_t code_point = c.code;
  const bool half =
      (code_point >= 0x20 && code_point <= 0x7e) || (code_point >= 0xff61 && code_point <= 0xff9f);
  return {static_cast<unsigned char>(c.size), static_cast<unsigned char>(half ? 1 : 2),
          kind_of(code_point)};
}

}  // namespace wrapping

namespace {

std::vector<std::string> wrap_lines(std::string_view paragraph, const WrapOptions& options) {
  using namespace wrapping;
  const int width = options.width;
  const bool indent = options.indent;
  const Encoding encoding = options.encoding;
  if (width < 1) {
    throw Error(Error::Code::invalid_argument,
                "the width of a line must be at least 1, not " + std::to_string(width));
  }
  if (encoding != Encoding::utf8 && encoding != Encoding::shift_jis)
    throw Error(Error::Code::unsupported_encoding, "only UTF-8 and Shift-JIS text can be wrapped");
  std::string indented;
  std::string_view text = paragraph;
  if (indent) {
    // The ideographic space U+3000 in UTF-8 is E3 80 80.
    indented = encoding == Encoding::shift_jis ? kIdeographicSpace.shift_jis : "\xe3\x80\x80";
    indented += paragraph;
    text = indented;
  }

  std::vector<Character> characters;
  characters.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); at += characters.back().size) {
    characters.push_back(first_character(text.substr(at), encoding));
  }

  // Widths are counted in halves of a full-width character.
  const std::int64_t room = 2 * static_cast<std::int64_t>(width);
  const std::size_t count = characters.size();
  std::vector<std::string> lines;
  std::size_t start = 0;   // the first character of the line
  std::size_t offset = 0;  // its first byte
  while (start < count) {
    std::size_t end = start;  // the first character that does not fit on the line
    std::int64_t used = 0;
    while (end < count && used + characters[end].half_widths <= room) {
      used += characters[end++].half_widths;
    }
    const std::size_t next = end == count ? count : break_point(characters, start, end);
    std::size_t size = 0;
    for (std::size_t i = start; i < next; ++i) size += characters[i].size;
    lines.emplace_back(text.substr(offset, size));
    start = next;
    offset += size;
  }
  return lines;
}

}  // namespace

std::vector<std::string> wrap(std::string_view paragraph, const WrapOptions& options) {
  return core::out_of_memory_as_error([&] { return wrap_lines(paragraph, options); });
}

}  // namespace mojak
