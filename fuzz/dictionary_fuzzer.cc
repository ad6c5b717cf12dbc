// Fuzz target: any bytes as the dictionary of a whole run on the scripted platform, with a
// fixed seed, for one paragraph or three sentences, whichever ends first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/run.h"
#include "fake_platform.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Every line feed of the output file is stored as CR LF, and no other CR reaches it: the
// loader drops CR bytes from phrases and marks.
bool dos_line_ends(std::string_view file) {
  for (std::size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n')) return false;
    if (file[i] == '\n' && (i == 0 || file[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mojak::testing::FakePlatform platform;
  platform.disk["dict.mj1"] = std::string(reinterpret_cast<const char*>(data), size);
  // -s1 ends the run after one paragraph, but a dictionary may ask for 32000 sentences of 100
  // clauses each; the key bounds the run at three sentences whatever the dictionary says.
  platform.key_at_poll = 3;
  const int status = mojak::console::run_program(platform, {"mojak", "-idict", "-oout", "-s1"});

  const auto output = platform.disk.find("out");
  if (status == 1) {
    // Only the dictionary can fail here, and it fails before the output file is touched.
    check(output == platform.disk.end());
    check(platform.out.ends_with("\a\n"));
    return 0;
  }
  check(status == 0);
  check(output != platform.disk.end());
  const std::string& file = output->second;
  check(dos_line_ends(file));
  check(file.ends_with("\r\n\r\n"));
  // The header line ends with the first empty line; after it, the file holds exactly the text
  // that the screen showed last.
  const std::size_t header_end = file.find("\r\n\r\n");
  check(header_end != std::string::npos);
  const std::string_view composed = std::string_view(file).substr(header_end + 4);
  check(mojak::testing::crlf(platform.screen).ends_with(composed));
  return 0;
}
