// Dictionary directives: the key, and the number or the quoted mark it sets.
#include "core/directive.h"

#include <array>
#include <cstdint>
#include <string>

#include "core/settings.h"

namespace mojak::core {

namespace {

// The member pointer lets one loop store into whichever setting a row names; both bounds fit 16
// bits, so a number clamped to them survives the narrowing cast.
struct NumericKey {
  std::string_view key;
  std::int16_t Settings::*field;
  std::int16_t low;
  std::int16_t high;
};

// In the order the keys are tested; the mark keys follow them.
constexpr std::array<NumericKey, 9> kNumericKeys = {{
    {"mn", &Settings::mn, 1, 100},
    {"mx", &Settings::mx, 1, 100},
    {"sn", &Settings::sn, 1, 32000},
    {"rc", &Settings::rc, 0, 10},
    {"bm", &Settings::bm, 0, 100},
    {"sc", &Settings::sc, 0, 100},
    {"sh", &Settings::sh, 0, 100},
    {"sz", &Settings::sz, 0, 100},
    {"jt", &Settings::jt, 0, 100},
}};

struct MarkKey {
  std::string_view key;
  std::string Settings::*field;
};

constexpr std::array<MarkKey, 2> kMarkKeys = {{
    {"kt", &Settings::kt},
    {"tt", &Settings::tt},
}};

// Only A to Z change: a byte of a Shift-JIS character must stay what it is.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

Refusal apply_directive_or_refuse(Settings& settings, std::string_view line) {
  // Three bytes are what directive_key() indexes and what keeps the start of the number within the
  // line; at exactly three, the number's range is empty.
  if (line.size() < 3) return Refusal::too_short;
  const std::string key = directive_key(line);
  const std::int64_t number = read_decimal(line.data() + 3, line.data() + line.size());
  for (const NumericKey& k : kNumericKeys) {
    if (k.key != key) continue;
    // Tested before clamping, so a negative number is refused and the setting kept, instead of
    // being raised to the row's low bound.
    if (number < 0) return Refusal::negative_number;
    settings.*k.field = static_cast<std::int16_t>(clamp_setting(number, k.low, k.high));
    return Refusal::none;
  }
  for (const MarkKey& k : kMarkKeys) {
    if (k.key != key) continue;
    const std::optional<std::string_view> mark = quoted_text(line);
    // quoted_text() gives nothing for either failure, so the length is tested again to tell them
    // apart; an overlong line without quotes counts as long.
    if (!mark)
      return line.size() > kMarkLineLimit ? Refusal::long_mark_line : Refusal::unquoted_mark;
    settings.*k.field = std::string(*mark);
    return Refusal::none;
  }
  return Refusal::unknown_key;
}

std::string directive_key(std::string_view line) {
  return {lower_ascii(line[1]), lower_ascii(line[2])};
}

// A double quote is 0x22, below every Shift-JIS trail byte, so a plain byte search cannot hit half
// a character. With quotes at 3 and 6, the two bytes from 4 are returned.
std::optional<std::string_view> quoted_text(std::string_view line) {
  if (line.size() > kMarkLineLimit) return std::nullopt;
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

}  // namespace mojak::core
