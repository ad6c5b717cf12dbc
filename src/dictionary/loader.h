// Naming and opening the dictionary and output files, and reading a dictionary into its seven
// categories.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace mojak {

struct Run;

/// Longest piece of a line that one read takes, its line feed counted.
inline constexpr std::size_t kLinePiece = 239;
/// A line longer than this is cut to this many bytes.
inline constexpr std::size_t kLineCut = 200;

/// Reads a file as DOS text, in lines of at most kLinePiece bytes: CR bytes are dropped and a
/// 0x1A byte ends the file.
class DosLineReader {
 public:
  explicit DosLineReader(ByteSource& source) : source_(source) {}
  /// The next piece of a line, ending after its line feed; false at the end of the file.
  bool next_line(std::string_view& line);

 private:
  int next_byte();

  ByteSource& source_;
  char buffer_[1 << 16];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool ended_ = false;
  char line_[kLinePiece];
};

/// Where the installed program keeps its dictionary, used when the default name is not found in
/// the current directory.
std::string installed_dictionary_path();
/// Settles the dictionary's name (asking for it unless given) and opens it.
std::unique_ptr<ByteSource> open_dictionary(Run& run);
/// Reads the dictionary from \a source into the run's Dictionary, applying its directives.
void load_dictionary(Run& run, std::unique_ptr<ByteSource> source);
/// Settles the output file's name (asking for it unless given) and opens it for appending.
void open_output(Run& run);

}  // namespace mojak
