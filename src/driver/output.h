// The two output channels (put_text, put_phrase), the output file's stream, and fatal_error,
// the one way out on a fatal condition.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace mojak {

struct Run;

enum class OutputMode : std::uint8_t { ScreenOnly = 0, FileOnly = 1, ScreenAndFile = 2 };

/// Thrown to end the run; caught only at the entry point, so every owner of a file or of the
/// terminal cleans up on the way out.
struct ProgramExit {
  int status;
};

/// The output file as a DOS text stream: each line feed is stored as CR LF, and the bytes are
/// handed to the file in large blocks.
class FileStream {
 public:
  bool is_open() const { return file_ != nullptr; }
  void open(std::unique_ptr<OutputFile> file);
  /// False when a byte could not be written.
  bool write(std::string_view text);
  /// Hands everything held to the file; false if that fails.
  bool flush();
  /// Flushes and closes; false if either fails. A closed stream closes again harmlessly.
  bool close();

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::unique_ptr<OutputFile> file_;
  std::vector<char> buffer_;
};

/// Writes the program's own text to the places that the run's OutputMode names.
void put_text(Run& run, std::string_view text);
/// Writes generated text (phrases and full-stop marks) to the places the OutputMode names.
void put_phrase(Run& run, std::string_view text);
/// Ends the run when a terminating signal has arrived, keeping everything written so far.
void end_if_signalled(Run& run);
/// Prints \a message, a bell and a line feed on standard output and ends the run with status 1.
[[noreturn]] void fatal_error(Run& run, std::string_view message);

}  // namespace mojak
