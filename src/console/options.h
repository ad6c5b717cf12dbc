// The command line: options into the run's settings, and the usage text.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace mojak::console {

struct Run;

/// Answers --help and --version, spelt so, as other programs answer them and before anything
/// of the run is shown: the usage text, or the name and version, on standard output in the
/// user's encoding. Only when one of them comes before every help option of the program's own
/// (-h, -?, /? and the like), which would end the reading first; the arguments before it are
/// not read. True when it answered.
bool answer_long_option(platform::Platform& platform, const std::vector<std::string>& arguments);

/// Reads the options in \a arguments (the program name first, not read) into the settings,
/// warning about each refused one; a help option prints the usage text and ends the run.
void parse_command_line(Run& run, const std::vector<std::string>& arguments);
/// Prints the usage text on standard output.
void show_usage(Run& run);

}  // namespace mojak::console
