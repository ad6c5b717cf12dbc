// The cooldown counters of a composer: one per dictionary item, keeping recently used phrases out.
#pragma once

#include <array>
#include <cstdint>

#include "core/dictionary.h"

namespace mojak::core {

/// One 8-bit cooldown counter per item. After every sentence each counter above zero is lowered
/// by one; instead of touching every item, that pass moves a clock on, and each counter is kept
/// as the clock reading at which it reaches zero. A read gives the exact value, and the pass
/// costs the same however large the dictionary.
class CooldownCounters {
 public:
  std::uint8_t get(int index) const {
    const unsigned zero_at = zero_at_[index];
    return static_cast<std::uint8_t>(zero_at > clock_ ? zero_at - clock_ : 0);
  }
  /// get(index) > 0, in one comparison.
  bool above_zero(int index) const { return zero_at_[index] > clock_; }
  void set(int index, std::uint8_t value) {
    zero_at_[index] = static_cast<std::uint16_t>(clock_ + value);
  }
  /// Lowers the counter of \a index by one; it must be above zero.
  void lower(int index) { --zero_at_[index]; }
  /// Lowers every counter above zero by one.
  void decay() {
    if (++clock_ == kRestartAt) restart_clock();
  }

 private:
  // The clock restarts from zero before a counter's zero point could leave 16 bits.
  static constexpr unsigned kRestartAt = 0xffff - 0xff;
  void restart_clock() {
    for (int i = 0; i < kItemLimit; ++i) zero_at_[i] = get(i);
    clock_ = 0;
  }

  unsigned clock_ = 0;
  std::array<std::uint16_t, kItemLimit> zero_at_{};
};

}  // namespace mojak::core
