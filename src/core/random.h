// The run's random generator: a 32-bit linear congruential generator giving 15-bit values.
// Every phrase slot and every candidate takes one step, so the steps are inline.
#pragma once

#include <cstdint>

namespace mojak::core {

struct RandomGenerator {
  std::uint32_t state = 0;
};

/// The state becomes \a seed, its upper 16 bits zero.
inline void random_seed(RandomGenerator& generator, std::uint16_t seed) { generator.state = seed; }
/// One step; a value k from 0 to 32767.
inline int random_next(RandomGenerator& generator) {
  generator.state = generator.state * 1103515245u + 12345u;
  return static_cast<int>((generator.state >> 16) & 32767u);
}
/// floor(100 k / 32768) for the next k: 0 to 99.
inline int random_percent(RandomGenerator& generator) {
  return (100 * random_next(generator)) >> 15;
}

}  // namespace mojak::core
