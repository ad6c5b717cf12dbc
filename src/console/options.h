// The command line: options into the run's settings, and the usage text.
#pragma once

#include <string>
#include <vector>

namespace mojak::console {

struct Run;

/// Reads the options in \a arguments (the program name first, not read) into the settings,
/// warning about each refused one; a help option prints the usage text and ends the run.
void parse_command_line(Run& run, const std::vector<std::string>& arguments);
/// Prints the usage text on standard output.
void show_usage(Run& run);

}  // namespace mojak::console
