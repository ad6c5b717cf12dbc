// Dictionary directives: lines of a dictionary that set the composition tunables and marks.
#pragma once

#include <string_view>

namespace mojak {

struct Run;

/// Applies one directive line (as read, its line feed still on it) to the run's settings, or
/// prints a warning naming the dictionary and the line.
void apply_directive(Run& run, std::string_view line);

}  // namespace mojak
