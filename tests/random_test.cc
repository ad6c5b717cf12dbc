// The generator's sequence and its two draws.
#include "core/random.h"

#include <gtest/gtest.h>

namespace mojak::core {

TEST(Random, SequenceAfterSeedOne) {
  RandomGenerator g;
  random_seed(g, 1);
  EXPECT_EQ(random_next(g), 16838);
  EXPECT_EQ(random_next(g), 5758);
  EXPECT_EQ(random_next(g), 10113);
}

TEST(Random, SeedingClearsTheUpperSixteenBits) {
  RandomGenerator used, fresh;
  used.state = 0xdeadbeefu;  // a generator that has drawn before
  random_seed(used, 65535);
  random_seed(fresh, 65535);
  EXPECT_EQ(used.state, 65535u);
  EXPECT_EQ(random_next(used), random_next(fresh));
}

// Finds a seed state whose next value is k, by running the generator backwards is not needed:
// the draws are pure functions of k, so they are checked through a state that gives k.
TEST(Random, PercentBoundaries) {
  // random_percent is floor(100 k / 32768): 0 for k up to 327, 99 from 32441 on.
  struct Case {
    int k, percent;
  } cases[] = {{0, 0}, {327, 0}, {328, 1}, {32440, 98}, {32441, 99}, {32767, 99}};
  for (const Case& c : cases) {
    // A state whose next step yields k: state' = k << 16 is reached from the inverse step.
    const std::uint32_t next_state = static_cast<std::uint32_t>(c.k) << 16;
    const std::uint32_t inverse = 4005161829u;  // 1103515245⁻¹ mod 2³²
    RandomGenerator g{(next_state - 12345u) * inverse};
    RandomGenerator h = g;
    ASSERT_EQ(random_next(h), c.k);
    EXPECT_EQ(random_percent(g), c.percent) << "k=" << c.k;
  }
}

}  // namespace mojak::core
