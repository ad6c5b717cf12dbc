// mojak: composes an endless stream of random Japanese sentences from a phrase dictionary.
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "console/file_messages.h"
#include "console/run.h"
#include "platform/linux_platform.h"

namespace {

// Memory that runs out before the run has started: nothing is to be cleaned up yet, and there
// may not even be room left to throw, so the message is written as it is and the program ends.
[[noreturn]] void out_of_memory_at_start() {
  const std::string_view message = mojak::console::messages::kOutOfMemory;
  (void)!::write(STDOUT_FILENO, message.data(), message.size());
  (void)!::write(STDOUT_FILENO, "\a\n", 2);
  _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  int signal = 0;
  std::set_new_handler(out_of_memory_at_start);
  {
    const std::vector<std::string> arguments(argv, argv + argc);
    mojak::platform::LinuxPlatform platform;
    // From here on a failed allocation throws, and the run ends with its clean-up.
    std::set_new_handler(nullptr);
    status = mojak::console::run_program(platform, arguments);
    signal = platform.pending_signal();
  }
  // The platform is gone: the terminal is as it was found and every file is closed. A run that
  // a signal ended now ends by that signal, so that the shell sees it (and a loop stops).
  if (signal != 0 && status == 128 + signal) mojak::platform::end_by_signal(signal);
  return status;
}
