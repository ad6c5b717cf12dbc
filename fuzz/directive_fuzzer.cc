// Fuzz target: any sequence of directive lines, one per line feed of the input, handed over as
// the loader hands them: beginning with a prefix byte, cut to 200 bytes, line feed kept.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/directive.h"
#include "core/settings.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

bool in_range(std::int16_t value, int low, int high) { return value >= low && value <= high; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mojak::core::Settings settings;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    end = end == std::string_view::npos ? rest.size() : end + 1;
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end);
    line = line.substr(0, line.find('\0'));  // the loader's lines end at a NUL byte
    if (line.size() > 200) line = line.substr(0, 200);
    if (line.empty() || (line[0] != '/' && line[0] != '-')) continue;
    mojak::core::apply_directive(settings, line);
  }
  const mojak::core::Settings& s = settings;
  check(in_range(s.mn, 1, 100) && in_range(s.mx, 1, 100) && in_range(s.sn, 1, 32000));
  check(in_range(s.rc, 0, 10) && in_range(s.bm, 0, 100) && in_range(s.sc, 0, 100));
  check(in_range(s.sh, 0, 100) && in_range(s.sz, 0, 100) && in_range(s.jt, 0, 100));
  check(s.kt.size() <= 35 && s.tt.size() <= 35);
  return 0;
}
