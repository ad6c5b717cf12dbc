// Byte and character operations on Shift-JIS phrases.
#include "core/text.h"

#include <bit>
#include <vector>

#include "core/encoding.h"

namespace mojak::core {

std::optional<std::string_view> tail_bytes(std::string_view text, std::size_t n) {
  if (text.size() > kTextRoom) return std::nullopt;
  if (text.size() < n) n = text.size();
  return text.substr(text.size() - n);
}

namespace {

// One character of a text: its code (a two-byte character as first byte × 256 + second byte)
// and its length in bytes; length 0 marks the end of the text.
struct Character {
  unsigned code = 0;
  std::size_t size = 0;
};

// Inlined into every walk of the filters, which run for every pick.
[[gnu::always_inline]] inline Character character_at(std::string_view text, std::size_t position) {
  if (position >= text.size() || text[position] == '\0') return {};
  const ShiftJisCharacter c = shift_jis_character<LeadRule::any_byte>(text, position);
  // A first byte with nothing after it is where the text ends, not a character.
  if (c.lone_lead || (c.size == 2 && (c.code & 0xff) == 0)) return {};
  return {c.code, c.size};
}

// True when the characters of the expression begin at this character of the text.
bool matches_at(std::string_view text, std::size_t position, std::string_view expression) {
  std::size_t e = 0;
  for (;;) {
    const Character wanted = character_at(expression, e);
    if (wanted.size == 0) return true;
    const Character found = character_at(text, position);
    if (found.size == 0 || found.code != wanted.code) return false;
    position += found.size;
    e += wanted.size;
  }
}

// The characters of a set, read once: most characters of a text are told apart from all of
// them by the last byte of their code alone.
class CharacterSet {
 public:
  explicit CharacterSet(std::string_view set) {
    for (std::size_t s = 0;;) {
      const Character member = character_at(set, s);
      if (member.size == 0) break;
      last_bytes_[(member.code >> 6) & 3] |= std::uint64_t{1} << (member.code & 63);
      codes_.push_back(member.code);
      s += member.size;
    }
  }
  bool contains(unsigned code) const {
    if ((last_bytes_[(code >> 6) & 3] >> (code & 63) & 1) == 0) return false;
    for (unsigned member : codes_)
      if (member == code) return true;
    return false;
  }

 private:
  std::array<std::uint64_t, 4> last_bytes_{};  // bit b: a member's code ends with the byte b
  std::vector<unsigned> codes_;
};

}  // namespace

bool contains_text(std::string_view text, std::string_view expression) {
  // Only a character equal to the expression's first can begin a match.
  const Character first = character_at(expression, 0);
  for (std::size_t position = 0;;) {
    const Character start = character_at(text, position);
    if (start.size == 0) return false;
    if (first.size == 0 || (start.code == first.code && matches_at(text, position, expression)))
      return true;
    position += start.size;
  }
}

ExpressionSet::ExpressionSet(std::span<const std::string_view> expressions)
    : expressions_(expressions) {
  for (std::size_t e = 0; e < expressions.size() && e < first_codes_.size(); ++e) {
    const Character first = character_at(expressions[e], 0);
    if (first.size == 0) {
      empty_ |= 1u << e;
      continue;
    }
    first_codes_[e] = first.code;
    by_last_byte_[first.code & 0xffu] |= 1u << e;
  }
}

std::uint32_t ExpressionSet::found_in(std::string_view text) const {
  std::uint32_t found = 0;
  std::size_t position = 0;
  for (;;) {
    const Character start = character_at(text, position);
    if (start.size == 0) break;
    for (std::uint32_t left = by_last_byte_[start.code & 0xffu] & ~found; left != 0;
         left &= left - 1) {
      const int e = std::countr_zero(left);
      if (first_codes_[e] == start.code && matches_at(text, position, expressions_[e]))
        found |= 1u << e;
    }
    position += start.size;
  }
  return position > 0 ? found | empty_ : found;
}

PhraseBuffer remove_chars(std::string_view text, std::string_view set) {
  if (text.size() > kTextRoom) text = text.substr(0, kTextRoom);
  const CharacterSet members(set);
  PhraseBuffer result;
  for (std::size_t position = 0;;) {
    const Character c = character_at(text, position);
    if (c.size == 0) return result;
    if (!members.contains(c.code)) result.append(text.substr(position, c.size));
    position += c.size;
  }
}

}  // namespace mojak::core
