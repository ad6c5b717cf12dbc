// mojak-text's output: bytes to a file descriptor through a buffer of its own, and what a failed
// write does.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mojak::text {

/// A write or close that failed; what() is the message the program prints after its name.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Writes to a file descriptor in blocks of kBlock bytes. A reader that has gone away ends the
/// program by SIGPIPE, as it ends other filters; any other failure throws WriteError.
class Writer {
 public:
  static constexpr std::size_t kBlock = 32 * 1024;

  /// Writes to \a fd, which it closes at the end; \a name is the file that a write error
  /// names (empty for standard output).
  Writer(int fd, std::string name);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Takes \a bytes, writing out the block whenever it fills.
  void put(std::string_view bytes);
  /// Writes out what is held and closes the descriptor; a failed close is a write error too.
  void close();

 private:
  void write_out(std::string_view bytes);
  [[noreturn]] void fail(int error) const;

  int fd_;
  std::string name_;
  std::string block_;
};

}  // namespace mojak::text
