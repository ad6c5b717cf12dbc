// The cooldown counters: every read gives what lowering each counter one by one would have
// left, however many decay passes the run has made.
#include "core/cooldown.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace mojak::core {
namespace {

TEST(CooldownCounters, ReadLikePlainCountersLoweredOneByOne) {
  // A plain array of counters, lowered one by one, is the model; the steps come from a fixed
  // generator and run long past the point where the counters' clock starts again from zero.
  CooldownCounters counters;
  std::array<std::uint8_t, kItemLimit> model{};
  std::uint32_t state = 99;
  auto next = [&state](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return ((state >> 16) & 32767u) * n >> 15;
  };
  for (int step = 0; step < 300000; ++step) {
    const int i = static_cast<int>(next(40));  // a few items, so that they are set often
    switch (next(4)) {
      case 0: {
        const auto value = static_cast<std::uint8_t>(next(256));
        counters.set(i, value);
        model[i] = value;
        break;
      }
      case 1:
        if (model[i] > 0) {
          counters.lower(i);
          --model[i];
        }
        break;
      default:
        counters.decay();
        for (std::uint8_t& m : model)
          if (m > 0) --m;
    }
    ASSERT_EQ(counters.get(i), model[i]) << "step " << step << " item " << i;
  }
  for (int i = 0; i < kItemLimit; ++i) ASSERT_EQ(counters.get(i), model[i]) << i;
}

TEST(CooldownCounters, AFullCounterLastsTwoHundredFiftyFivePasses) {
  CooldownCounters counters;
  counters.set(kItemLimit - 1, 255);
  for (int pass = 1; pass <= 254; ++pass) counters.decay();
  EXPECT_EQ(counters.get(kItemLimit - 1), 1);
  counters.decay();
  EXPECT_EQ(counters.get(kItemLimit - 1), 0);
  counters.decay();
  EXPECT_EQ(counters.get(kItemLimit - 1), 0) << "a counter at 0 stays there";
  EXPECT_EQ(counters.get(0), 0);
}

}  // namespace
}  // namespace mojak::core
