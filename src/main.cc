// mojak: composes an endless stream of random Japanese sentences from a phrase dictionary.
#include <fcntl.h>

#include <cerrno>
#include <string>
#include <vector>

#include "driver/run.h"
#include "platform/linux_platform.h"

namespace {

// A standard stream that was closed when the program started is opened on /dev/null. Else
// the next file opened would get its descriptor, and the prompts and messages meant for
// standard output would be written into the dictionary's place or into the output file.
void keep_standard_streams_open() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      if (open("/dev/null", O_RDWR) != fd) return;  // not expected: lower ones are open
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  keep_standard_streams_open();
  mojak::LinuxPlatform platform;
  return mojak::run_program(platform, std::vector<std::string>(argv, argv + argc));
}
