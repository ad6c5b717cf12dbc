// The run's random generator.
#include "driver/random.h"

namespace mojak {

// Steps one 32-bit state, wrapping modulo 2^32, and returns bits 16 to 30; fractions and
// percentages use one step each, so the seed and call order fix every result.
void random_seed(RandomGenerator& generator, std::uint16_t seed) { generator.state = seed; }

int random_next(RandomGenerator& generator) {
  generator.state = generator.state * 1103515245u + 12345u;
  return static_cast<int>((generator.state >> 16) & 32767u);
}

double random_fraction(RandomGenerator& generator) { return random_next(generator) / 32768.0; }

int random_percent(RandomGenerator& generator) { return (100 * random_next(generator)) >> 15; }

}  // namespace mojak
