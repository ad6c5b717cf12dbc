// Dictionary directives: lines of a dictionary that set the composition tunables and marks.
#pragma once

#include <optional>
#include <string_view>

namespace mojak::core {

struct Settings;

/// Applies one directive line (as read, its line feed still on it) to \a settings; false when
/// the line cannot be applied, leaving them as they were.
bool apply_directive(Settings& settings, std::string_view line);

/// The text between the first two double quotes of a whole directive line (possibly empty);
/// absent when the line is longer than 40 bytes or has fewer than two double quotes.
std::optional<std::string_view> quoted_text(std::string_view line);

}  // namespace mojak::core
