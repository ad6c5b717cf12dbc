// mojak-floor: times the floor of composing (floor.h) over a number of paragraphs, for
// bench/compare-with-cat to set beside the program and cat.
// Usage: mojak-floor DICTIONARY PARAGRAPHS [SEED]
// Prints the nanoseconds that the draws and decisions took (loading not counted), the
// sentences, the pick hash and the generator's last state.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/byte_source.h"
#include "floor.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fputs("usage: mojak-floor DICTIONARY PARAGRAPHS [SEED]\n", stderr);
    return 2;
  }
  auto source = mojak::core::open_file_source(argv[1]);
  if (!source) {
    std::perror(argv[1]);
    return 1;
  }
  const mojak::core::PreparedDictionary prepared = mojak::core::prepare_dictionary(
      mojak::core::load_dictionary(*source, [](const mojak::core::DirectiveWarning&) {}));
  const long paragraphs = std::strtol(argv[2], nullptr, 10);
  const auto seed = static_cast<std::uint32_t>(argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1);
  mojak::bench::Floor floor(prepared, seed);
  const long sentences = paragraphs * prepared.settings.sn;
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < sentences; ++i) floor.sentence();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf(
      "%lld %ld %016llx %08x\n",
      static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()),
      sentences, static_cast<unsigned long long>(floor.pick_hash()),
      static_cast<unsigned>(floor.generator_state()));
  return 0;
}
