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
#include "core/ruby_text.h"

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
static_assert(in_table_leads(kHangingMarks) && in_table_leads(kNoBegin) && in_table_leads(kNoEnd) &&
              in_table_leads(kDashes));

// The two-byte ranges of Latin letters keep to one lead byte of the table's, and the
// one-byte ones to ASCII.
constexpr bool ranges_fit() {
  for (const RangeEntry& range : kLatinLetters) {
    const std::size_t size = range.shift_jis_first.size();
    if (range.shift_jis_last.size() != size || size > 2) return false;
    if (size == 1 && (range.last > 0x7f || byte_at(range.shift_jis_first, 0) != range.first ||
                      byte_at(range.shift_jis_last, 0) != range.last)) {
      return false;
    }
    if (size == 2) {
      const unsigned lead = byte_at(range.shift_jis_first, 0);
      if (lead != byte_at(range.shift_jis_last, 0) || lead < kFirstTableLead ||
          lead > kLastTableLead) {
        return false;
      }
    }
  }
  return true;
}
static_assert(ranges_fit());

// The kinds of the one-byte characters, the same in both encodings (only ASCII has any).
constexpr std::array<Kind, 256> one_byte_kinds() {
  std::array<Kind, 256> kinds{};
  for (const RangeEntry& range : kLatinLetters) {
    if (range.shift_jis_first.size() != 1) continue;
    for (char32_t c = range.first; c <= range.last; ++c) kinds[c] = Kind::latin;
  }
  for (const char mark : kLatinMarks) kinds[static_cast<unsigned char>(mark)] = Kind::latin_mark;
  return kinds;
}
constexpr std::array<Kind, 256> kOneByteKinds = one_byte_kinds();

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
  mark(kDashes, Kind::dash);
  for (const RangeEntry& range : kLatinLetters) {
    if (range.shift_jis_first.size() != 2) continue;
    for (std::size_t i = shift_jis_index(range.shift_jis_first);
         i <= shift_jis_index(range.shift_jis_last); ++i) {
      kinds[i] = Kind::latin;
    }
  }
  return kinds;
}
constexpr std::array<Kind, kShiftJisTableSize> kShiftJisKinds = shift_jis_kinds();

// The code points above ASCII that are not ordinary, as ranges (an entry of a table is a range
// of one) in ascending order, for a binary search.
struct CodePointKind {
  char32_t first;
  char32_t last;
  Kind kind;
};

constexpr std::size_t count_above_ascii() {
  std::size_t count = 0;
  for (const RangeEntry& range : kLatinLetters) count += range.first > 0x7f ? 1 : 0;
  return count;
}
constexpr std::size_t kCodePointCount = std::size(kHangingMarks) + std::size(kNoBegin) +
                                        std::size(kNoEnd) + std::size(kDashes) +
                                        count_above_ascii();

constexpr std::array<CodePointKind, kCodePointCount> code_point_kinds() {
  std::array<CodePointKind, kCodePointCount> kinds{};
  std::size_t i = 0;
  const auto add = [&kinds, &i](const auto& table, Kind kind) {
    for (const TableEntry& entry : table) kinds[i++] = {entry.code_point, entry.code_point, kind};
  };
  add(kHangingMarks, Kind::hanging);
  add(kNoBegin, Kind::no_begin);
  add(kNoEnd, Kind::no_end);
  add(kDashes, Kind::dash);
  for (const RangeEntry& range : kLatinLetters) {
    if (range.first > 0x7f) kinds[i++] = {range.first, range.last, Kind::latin};
  }
  std::sort(kinds.begin(), kinds.end(),
            [](CodePointKind a, CodePointKind b) { return a.first < b.first; });
  return kinds;
}
constexpr std::array<CodePointKind, kCodePointCount> kCodePointKinds = code_point_kinds();

constexpr bool disjoint(const std::array<CodePointKind, kCodePointCount>& kinds) {
  for (std::size_t i = 1; i < kinds.size(); ++i) {
    if (kinds[i].first <= kinds[i - 1].last) return false;
  }
  return true;
}
static_assert(disjoint(kCodePointKinds), "a code point stands in two tables");

Kind kind_of(char32_t code_point) {
  if (code_point < 0x80) return kOneByteKinds[code_point];
  // Most characters (kanji, kana) lie outside the ranges; the last range that begins at or
  // below the code point is the only one that may hold it.
  const auto after =
      std::upper_bound(kCodePointKinds.begin(), kCodePointKinds.end(), code_point,
                       [](char32_t value, CodePointKind entry) { return value < entry.first; });
  if (after == kCodePointKinds.begin()) return Kind::ordinary;
  const CodePointKind& range = *std::prev(after);
  return code_point <= range.last ? range.kind : Kind::ordinary;
}

// Whether a line may be broken before character \a b of \a characters, the rules alone
// considered: the character before it may end a line, it may begin one, and the two are not
// of one Latin run or two dashes.
bool may_break_before(const std::vector<Character>& characters, std::size_t b) {
  const Kind before = characters[b - 1].kind;
  if (before == Kind::no_end) return false;
  if (b == characters.size()) return true;
  const Kind after = characters[b].kind;
  switch (after) {
    case Kind::no_begin:
    case Kind::hanging:
      return false;
    case Kind::dash:
      return before != Kind::dash;
    case Kind::latin:
      return before != Kind::latin &&
             !(before == Kind::latin_mark && b >= 2 && characters[b - 2].kind == Kind::latin);
    case Kind::latin_mark:
      return !(before == Kind::latin && b + 1 < characters.size() &&
               characters[b + 1].kind == Kind::latin);
    default:
      return true;
  }
}

// Where the line that begins with character \a start and holds characters up to \a end within
// the width (\a end being the first that does not fit) is broken: the index of the character
// that begins the next line. With \a hang, a mark at \a end may stay on the line past the width.
std::size_t break_point(const std::vector<Character>& characters, std::size_t start,
                        std::size_t end, bool hang) {
  const bool hangs = hang && characters[end].kind == Kind::hanging;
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
    return {1, static_cast<unsigned char>(half ? 1 : 2), kOneByteKinds[lead]};
  }
  const core::Utf8Character c = core::utf8_character(text);
  if (c.status != core::Utf8Character::Status::character) return {1, 2, Kind::ordinary};
  const char32_t code_point = c.code;
  const bool half =
      (code_point >= 0x20 && code_point <= 0x7e) || (code_point >= 0xff61 && code_point <= 0xff9f);
  return {static_cast<std::uint32_t>(c.size), half ? 1u : 2u, kind_of(code_point)};
}

}  // namespace wrapping

namespace {

// The characters of \a text written with ruby in \a form, as wrapping counts them: each ruby
// group one unit as wide as its base, which no line breaks inside; in the html form each
// escape (&amp; &lt; &gt;) one character, as wide as the one it stands for.
void ruby_characters(std::string_view text, Encoding encoding, RubyForm form,
                     std::vector<wrapping::Character>& characters) {
  using wrapping::first_character;
  const auto base_characters = [&](std::string_view base, auto each) {
    for (std::size_t at = 0; at < base.size();) {
      std::string_view rest = base.substr(at);
      wrapping::Character c = first_character(rest, encoding);
      if (form == RubyForm::html && rest.front() == '&') {
        constexpr std::string_view kEscapes[][2] = {{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}};
        for (const auto& [escape, character] : kEscapes)
          if (rest.starts_with(escape)) {
            c = first_character(character, encoding);
            c.size = static_cast<std::uint32_t>(escape.size());
          }
      }
      each(c);
      at += c.size;
    }
  };
  for (const core::RubyPiece& piece : core::ruby_pieces(text, encoding, form)) {
    const std::string_view base = text.substr(piece.base_begin, piece.base_end - piece.base_begin);
    if (!piece.group()) {
      base_characters(base, [&](const wrapping::Character& c) { characters.push_back(c); });
      continue;
    }
    wrapping::Character group{static_cast<std::uint32_t>(piece.end - piece.begin), 0,
                              wrapping::Kind::ordinary};
    base_characters(base,
                    [&](const wrapping::Character& c) { group.half_widths += c.half_widths; });
    characters.push_back(group);
  }
}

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
  if (options.ruby == RubyForm::none) {
    for (std::size_t at = 0; at < text.size(); at += characters.back().size) {
      characters.push_back(first_character(text.substr(at), encoding));
    }
  } else {
    ruby_characters(text, encoding, options.ruby, characters);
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
    // A ruby group wider than a line takes one of its own.
    if (end == start) ++end;
    const std::size_t next =
        end == count ? count : break_point(characters, start, end, options.hang);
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
