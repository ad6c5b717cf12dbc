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
/// program by SIGPIPE, as it ends other filters; any other failure throws WriteError. For a
/// terminal it can show control bytes in caret form, so that a phrase cannot drive the screen.
class Writer {
 public:
  static constexpr std::size_t kBlock = 32 * 1024;

  /// Writes to \a fd, which it closes at the end; \a name is the file that a write error
  /// names (empty for standard output).
  Writer(int fd, std::string name);
  /// Writes to \a fd as above; with \a show_controls, each control byte (a C0 control other
  /// than tab and line feed, or DEL) is written in caret form instead: ESC as ^[, DEL as ^?.
  Writer(int fd, std::string name, bool show_controls);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Takes \a bytes, writing out the block whenever it fills.
  void put(std::string_view bytes);
  /// Writes out what is held and closes the descriptor; a failed close is a write error too.
  void close();

 private:
  void take(std::string_view bytes);
  void write_out(std::string_view bytes);
  [[noreturn]] void fail(int error) const;

  int fd_;
  std::string name_;
  std::string block_;
  bool show_controls_ = false;
  std::string shown_;  // the caret form of the bytes being put
};

}  // namespace mojak::text
