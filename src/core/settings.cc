// Helpers shared by everything that sets a numeric setting.
#include "core/settings.h"

namespace mojak::core {

std::int64_t clamp_setting(std::int64_t value, std::int64_t low, std::int64_t high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

std::int64_t read_decimal(const char* text, const char* end) {
  // Far above every setting's range; a longer number stays here, keeping its sign.
  constexpr std::int64_t kSaturated = 1'000'000'000;
  const char* p = text;
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  std::int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > kSaturated) value = kSaturated;
  }
  return negative ? -value : value;
}

}  // namespace mojak::core
