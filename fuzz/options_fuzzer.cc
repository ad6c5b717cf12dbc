// Fuzz target: any argument vector, its arguments separated by NUL bytes, through the option
// reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/options.h"
#include "console/run.h"
#include "fake_platform.h"

namespace {

// A trap ends the process at once, so the fuzzer sees a crash; unlike assert, it still works with
// NDEBUG defined.
void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"mojak"};
  std::string argument;
  for (std::size_t i = 0; i < size; ++i) {
    // Two NUL bytes in a row give an empty argument: a, NUL, NUL, b becomes "a", "" and "b".
    if (data[i] == '\0') {
      arguments.push_back(argument);
      argument.clear();
    } else {
      argument += static_cast<char>(data[i]);
    }
  }
  // The last argument needs no NUL after it, so empty input still passes one empty argument after
  // "mojak".
  arguments.push_back(argument);

  mojak::testing::FakePlatform platform;
  mojak::console::Run run(platform);
  try {
    mojak::console::parse_command_line(run, arguments);
  } catch (const mojak::console::ProgramExit& exit) {
    check(exit.status == 0);  // only the help option ends the program here
  }
  // run outlives the try block, so settings read before an early exit must meet the same limits.
  const mojak::console::RunSettings& s = run.settings;
  check(s.dictionary_path.size() <= 80);
  check(s.output_path.size() <= 80);
  check(s.paragraph_limit >= 0 && s.paragraph_limit <= 32000);
  check(!(s.screen_off && s.file_off));
  check(!(s.file_off && !s.output_path.empty()));
  check(s.dictionary_given || s.dictionary_path.empty());
  check(s.output_given || s.output_path.empty());
  check(platform.console.empty());
  return 0;
}
