// mojak: composes an endless stream of random Japanese sentences from a phrase dictionary.
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "console/file_messages.h"
#include "console/run.h"
#include "platform/linux_platform.h"

int main(int argc, char** argv) {
  int status = 0;
  int signal = 0;
  try {
    mojak::LinuxPlatform platform;
    status = mojak::run_program(platform, std::vector<std::string>(argv, argv + argc));
    signal = platform.pending_signal();
  } catch (const std::bad_alloc&) {
    // Memory ran out before the run could start.
    const std::string_view message = mojak::messages::kOutOfMemory;
    (void)!::write(STDOUT_FILENO, message.data(), message.size());
    (void)!::write(STDOUT_FILENO, "\a\n", 2);
    return 1;
  }
  // The platform is gone: the terminal is as it was found and every file is closed. A run that
  // a signal ended now ends by that signal, so that the shell sees it (and a loop stops).
  if (signal != 0 && status == 128 + signal) mojak::end_by_signal(signal);
  return status;
}
