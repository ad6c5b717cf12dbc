// Byte and character operations on Shift-JIS phrases.
#include "core/text.h"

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

Character character_at(std::string_view text, std::size_t position) {
  if (position >= text.size() || text[position] == '\0') return {};
  const unsigned char first = static_cast<unsigned char>(text[position]);
  if (!is_lead_byte(first)) return {first, 1};
  // A first byte with nothing after it is where the text ends, not a character.
  if (position + 1 >= text.size() || text[position + 1] == '\0') return {};
  return {first * 256u + static_cast<unsigned char>(text[position + 1]), 2};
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

bool in_set(unsigned code, std::string_view set) {
  for (std::size_t s = 0;;) {
    const Character member = character_at(set, s);
    if (member.size == 0) return false;
    if (member.code == code) return true;
    s += member.size;
  }
}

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

PhraseBuffer remove_chars(std::string_view text, std::string_view set) {
  if (text.size() > kTextRoom) text = text.substr(0, kTextRoom);
  PhraseBuffer result;
  for (std::size_t position = 0;;) {
    const Character c = character_at(text, position);
    if (c.size == 0) return result;
    if (!in_set(c.code, set)) result.append(text.substr(position, c.size));
    position += c.size;
  }
}

}  // namespace mojak::core
