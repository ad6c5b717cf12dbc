// mojak: composes an endless stream of random Japanese sentences from a phrase dictionary.
#include <string>
#include <vector>

#include "console/run.h"
#include "platform/linux_platform.h"

int main(int argc, char** argv) {
  mojak::LinuxPlatform platform;
  return mojak::run_program(platform, std::vector<std::string>(argv, argv + argc));
}
