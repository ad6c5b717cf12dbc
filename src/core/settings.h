// The composition settings: the nine tunables and the two marks that a dictionary may set, with
// their defaults, and the number reading and clamping that every numeric setting goes through.
#pragma once

#include <cstdint>
#include <string>

namespace mojak::core {

struct Settings {
  std::int16_t mn = 1;          // fewest clauses in a sentence
  std::int16_t mx = 5;          // most clauses in a sentence
  std::int16_t sn = 6;          // sentences per paragraph
  std::int16_t rc = 2;          // repetition-check strength (0 to 10)
  std::int16_t sc = 60;         // subject written when the draw is above this
  std::int16_t sh = 70;         // adverbial written when the draw is above this
  std::int16_t jt = 50;         // transitive predicate when the draw is below this
  std::int16_t sz = 50;         // conjunctive phrase ends a clause when the draw is below this
  std::int16_t bm = 50;         // sentence-end phrase when the draw is below this
  std::string kt = "\x81\x42";  // 。 full-stop mark
  std::string tt = "\x81\x41";  // 、 comma mark
};

/// \a value brought into [low, high].
std::int64_t clamp_setting(std::int64_t value, std::int64_t low, std::int64_t high);

/// A decimal number as the user writes it: blanks and tabs skipped, one optional sign, digits
/// up to the first other byte, no digits meaning 0. The value saturates far beyond any range a
/// setting has, so clamping it gives what its true value would.
std::int64_t read_decimal(const char* text, const char* end);

}  // namespace mojak::core
