// Reading a dictionary file into its seven categories, with the settings its directive lines
// carry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/byte_source.h"
#include "core/decoded_source.h"
#include "core/dictionary.h"
#include "core/settings.h"
#include "mojak/mojak.h"

namespace mojak::core {

/// A line longer than this is cut to this many bytes.
inline constexpr std::size_t kLineCut = 200;

/// Reads a file as DOS text, in lines of at most kLinePiece bytes: CR bytes are dropped and a
/// 0x1A byte ends the file.
class DosLineReader {
 public:
  explicit DosLineReader(ByteSource& source) : source_(source) {}
  /// The next piece of a line, ending after its line feed; false at the end of the file.
  bool next_line(std::string_view& line);
  /// The number (from 1) of the file's line that the last piece read belongs to.
  int line_number() const { return line_number_; }
  /// How many bytes of the source the pieces read so far took, CR bytes counted.
  std::uint64_t offset() const { return taken_before_ + position_; }

 private:
  int next_byte();

  ByteSource& source_;
  char buffer_[1 << 16];
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::uint64_t taken_before_ = 0;  // bytes of the buffers before this one
  bool ended_ = false;
  int line_number_ = 0;
  bool line_ended_ = true;  // the last piece ended its line
  char line_[kLinePiece];
};

/// A directive line that could not be applied: the number of its line in the file and the line
/// as read (its line feed kept, when it had one within the line's first 200 bytes).
struct DirectiveWarning {
  int line = 0;
  std::string_view text;
};

/// A dictionary as read, with the settings that its directives made from the defaults.
struct LoadedDictionary {
  Dictionary dictionary;
  Settings settings;
};

/// What the loader makes of each line it reads, for a caller that looks closer at a dictionary.
/// Lines are numbered from 1, as in DirectiveWarning.
class LoadObserver {
 public:
  virtual ~LoadObserver() = default;
  /// Each piece of a line as DosLineReader hands it over, before anything is made of it.
  virtual void piece(int line, std::string_view piece) = 0;
  /// A phrase, as it is stored in the section being read.
  virtual void phrase(int line, std::string_view stored) = 0;
  /// A directive line, as it is applied (or refused).
  virtual void directive(int line, std::string_view text) = 0;
  /// A line that closes the section being read.
  virtual void section_end(int line) = 0;
  /// A UTF-8 line that cannot be converted; its bad character is read as 〓 and loading goes on.
  virtual void fault(const ConversionFault& fault) = 0;
  /// A character of a UTF-8 line that is read as another, or as nothing: see
  /// DecodedSource::on_change().
  virtual void changed(int /*line*/, char32_t /*character*/, std::string_view /*bytes*/) {}
  /// How the file's encoding was settled, once the load has ended (or failed).
  virtual void encoding(const EncodingFound&) {}
};

/// Reads the dictionary in \a source, in \a encoding (see DecodedSource). Every directive line
/// is applied as it is read; each one that cannot be is handed to \a refused at once. A
/// dictionary that cannot be loaded throws Error (its file left empty, its line set where one is
/// concerned); a UTF-8 line that cannot be converted throws ConversionError, unless an
/// \a observer is given, which sees every line. A piece of a line that begins more than
/// \a head_limit bytes into the file (as Shift-JIS) before the seventh section end throws Error
/// too_large, on no line.
LoadedDictionary load_dictionary(ByteSource& source,
                                 const std::function<void(const DirectiveWarning&)>& refused,
                                 DictionaryEncoding encoding = DictionaryEncoding::automatic,
                                 LoadObserver* observer = nullptr,
                                 std::size_t head_limit = kHeadLimit);

/// True when each sentence that \a dictionary composes under \a settings is nothing but its
/// marks: every phrase that the sentence template can draw is empty, or its section holds none.
bool composes_only_marks(const Dictionary& dictionary, const Settings& settings);

}  // namespace mojak::core
