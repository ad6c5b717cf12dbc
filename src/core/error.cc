// The library's one exception type.
#include "mojak/mojak.h"

namespace mojak {

namespace {

std::string located(const std::string& message, const std::string& file, int line) {
  if (file.empty()) return message;
  // A line of zero or less counts as unknown: 12 gives "f:12: message", 0 gives "f: message".
  if (line <= 0) return file + ": " + message;
  return file + ":" + std::to_string(line) + ": " + message;
}

}  // namespace

// The base is initialised before the members, so located() reads file before it is moved.
Error::Error(Code code, const std::string& message, std::string file, int line)
    : std::runtime_error(located(message, file, line)),
      code_(code),
      message_(message),
      file_(std::move(file)),
      line_(line) {}

}  // namespace mojak
