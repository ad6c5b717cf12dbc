// Dictionary directives: the key, the number or the quoted mark, and the warning for a line
// that cannot be applied.
#include "dictionary/directive.h"

#include <array>
#include <cstdint>
#include <string>

#include "driver/run.h"

namespace mojak {

namespace {

/// Precedes the dictionary's name in the warning for a refused line.
constexpr std::string_view kRefusedWarning =
    "Warning:"
    "\x89\xba\x8b\x4c\x83\x49\x83\x76\x83\x56\x83\x87\x83\x93"  // 下記オプション
    "\x82\xcd\x96\xb3\x8c\xf8\x82\xc5\x82\xb7(";                // は無効です(

/// A mark line with room for a 34-byte text between its quotes is as long as one may be.
constexpr std::size_t kMarkLineLimit = 40;

struct NumericKey {
  std::string_view key;
  std::int16_t Settings::*field;
  std::int16_t low;
  std::int16_t high;
};

// In the order the keys are tested; the mark keys follow them.
constexpr std::array<NumericKey, 9> kNumericKeys = {{
    {"mn", &Settings::mn, 1, 100},
    {"mx", &Settings::mx, 1, 100},
    {"sn", &Settings::sn, 1, 32000},
    {"rc", &Settings::rc, 0, 10},
    {"bm", &Settings::bm, 0, 100},
    {"sc", &Settings::sc, 0, 100},
    {"sh", &Settings::sh, 0, 100},
    {"sz", &Settings::sz, 0, 100},
    {"jt", &Settings::jt, 0, 100},
}};

struct MarkKey {
  std::string_view key;
  std::string Settings::*field;
};

constexpr std::array<MarkKey, 2> kMarkKeys = {{
    {"kt", &Settings::kt},
    {"tt", &Settings::tt},
}};

// Only A to Z change: a byte of a Shift-JIS character must stay what it is.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

void warn_refused(Run& run, std::string_view line) {
  Platform& platform = run.platform;
  platform.write_stdout(kRefusedWarning);
  platform.write_stdout_data(run.settings.dictionary_path);
  platform.write_stdout(")\n");
  // The line keeps its own line feed, so an empty line follows it.
  platform.write_stdout_data(line);
  platform.write_stdout("\n");
}

// True when the line set a setting; false when it is to be refused.
bool apply(Settings& settings, std::string_view line) {
  if (line.size() < 3) return false;
  const char key_bytes[2] = {lower_ascii(line[1]), lower_ascii(line[2])};
  const std::string_view key(key_bytes, 2);
  const std::int64_t number = read_decimal(line.data() + 3, line.data() + line.size());
  for (const NumericKey& k : kNumericKeys) {
    if (k.key != key) continue;
    if (number < 0) return false;
    settings.*k.field = static_cast<std::int16_t>(clamp_setting(number, k.low, k.high));
    return true;
  }
  for (const MarkKey& k : kMarkKeys) {
    if (k.key != key) continue;
    const std::optional<std::string_view> mark = quoted_text(line);
    if (!mark) return false;
    settings.*k.field = std::string(*mark);
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::string_view> quoted_text(std::string_view line) {
  if (line.size() > kMarkLineLimit) return std::nullopt;
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

void apply_directive(Run& run, std::string_view line) {
  if (!apply(run.settings, line)) warn_refused(run, line);
}

}  // namespace mojak
