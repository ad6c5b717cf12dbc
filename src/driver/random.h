// The run's random generator: a 32-bit linear congruential generator giving 15-bit values.
#pragma once

#include <cstdint>

namespace mojak {

struct RandomGenerator {
  std::uint32_t state = 0;
};

/// The state becomes \a seed, its upper 16 bits zero.
void random_seed(RandomGenerator& generator, std::uint16_t seed);
/// One step; a value k from 0 to 32767.
int random_next(RandomGenerator& generator);
/// k / 32768 for the next k.
double random_fraction(RandomGenerator& generator);
/// floor(100 k / 32768) for the next k: 0 to 99.
int random_percent(RandomGenerator& generator);

}  // namespace mojak
