// The command line.
#include "cli/options.h"

#include "driver/run.h"

namespace mojak {

void parse_command_line(Run&, const std::vector<std::string>&) {}

void show_usage(Run&) {}

}  // namespace mojak
