// Dictionary directives: lines of a dictionary that set the composition tunables and marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mojak::core {

struct Settings;

/// Why a directive line cannot be applied.
enum class Refusal : std::uint8_t {
  none,             // it was applied
  too_short,        // fewer than three bytes: no key
  unknown_key,      // its second and third bytes name no setting
  negative_number,  // a numeric setting, given a number below 0
  long_mark_line,   // a mark setting on a line of more than 40 bytes
  unquoted_mark,    // a mark setting without two double quotes
};

/// Applies one directive line (as read, its line feed still on it) to \a settings; tells why
/// the line cannot be applied, leaving them as they were then.
Refusal apply_directive_or_refuse(Settings& settings, std::string_view line);

/// Applies one directive line to \a settings; false when it cannot be applied.
inline bool apply_directive(Settings& settings, std::string_view line) {
  return apply_directive_or_refuse(settings, line) == Refusal::none;
}

/// The key that a directive line of at least three bytes names, in lower case ("mx").
std::string directive_key(std::string_view line);

/// A mark line with room for a 34-byte text between its quotes is as long as one may be (its
/// line feed counted).
inline constexpr std::size_t kMarkLineLimit = 40;

/// The text between the first two double quotes of a whole directive line (possibly empty);
/// absent when the line is longer than 40 bytes or has fewer than two double quotes.
std::optional<std::string_view> quoted_text(std::string_view line);

}  // namespace mojak::core
