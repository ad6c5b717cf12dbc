// The two output channels (put_text, put_phrase), the output file's stream, and fatal_error,
// the one way out on a fatal condition.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace mojak::console {

struct Run;

enum class OutputMode : std::uint8_t { ScreenOnly = 0, FileOnly = 1, ScreenAndFile = 2 };

/// Thrown to end the run; caught only at the entry point, so every owner of a file or of the
/// terminal cleans up on the way out.
struct ProgramExit {
  int status;
};

/// The output file as a DOS text stream: each line feed is stored as CR LF, and the bytes are
/// handed to the file in large blocks. Every write of a block ends at a paragraph's end (or at
/// a sentence's end, when one paragraph outgrows the block), so that runs appending to one file
/// at once interleave whole paragraphs.
class FileStream {
 public:
  void open(std::unique_ptr<platform::OutputFile> file);
  /// False when a byte could not be written.
  bool write(std::string_view text) {
    // Most texts are phrases, which fit and hold no line feed.
    if (fits(text.size()) && std::memchr(text.data(), '\n', text.size()) == nullptr) {
      if (!text.empty()) std::memcpy(buffer_.get() + filled_, text.data(), text.size());
      filled_ += text.size();
      return true;
    }
    return write_lines(text);
  }
  /// write() for a text that holds no line feed.
  bool write_plain(std::string_view text) {
    const std::size_t n = text.size();
    if (!fits(n)) return write_lines(text);
    if (n > 0) std::memcpy(buffer_.get() + filled_, text.data(), n);
    filled_ += n;
    return true;
  }
  static constexpr std::size_t kPieceSize = 32;

  /// Writes texts that hold no line feed straight into the block, each followed by at least
  /// kPieceSize readable bytes: a text is copied in pieces of that size, the last one running on
  /// past it into the spare room. The appender keeps the block's fill while it writes (nothing
  /// else may write to the stream meanwhile) and hands it back when it is done or destroyed.
  class Appender {
   public:
    explicit Appender(FileStream& stream) : stream_(stream) { take(); }
    ~Appender() { done(); }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    void append(std::string_view text) {
      const std::size_t n = text.size();
      if (n > static_cast<std::size_t>(end_ - to_)) make_room(n);
      std::memcpy(to_, text.data(), kPieceSize);
      for (std::size_t copied = kPieceSize; copied < n; copied += kPieceSize)
        std::memcpy(to_ + copied, text.data() + copied, kPieceSize);
      to_ += n;
    }
    void done() { stream_.filled_ = static_cast<std::size_t>(to_ - stream_.buffer_.get()); }

   private:
    // The next byte's place, and the last place where a text may end with the spare room
    // still behind it.
    void take() {
      to_ = stream_.buffer_.get() + stream_.filled_;
      end_ = stream_.buffer_.get() + stream_.capacity_ - kSpare;
    }
    void make_room(std::size_t n) {
      done();
      stream_.reserve(n);
      take();
    }
    FileStream& stream_;
    char* to_;
    char* end_;
  };
  /// A sentence ends here: a full block is written up to the last paragraph's end it holds,
  /// or up to here when it holds none. False if that fails.
  bool end_sentence() { return filled_ < kBlock || write_block(); }
  /// A paragraph ends here: a full block is written. False if that fails.
  bool end_paragraph() {
    paragraph_end_ = filled_;
    return filled_ < kBlock || flush();
  }
  /// Hands everything held to the file; false if that fails.
  bool flush();
  /// Flushes and closes; false if either fails. A closed stream closes again harmlessly.
  bool close();

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  // Room is kept for a piece run past the text, and for one CR LF.
  static constexpr std::size_t kSpare = kPieceSize;
  static_assert(kSpare >= 2);
  bool fits(std::size_t n) const { return n + kSpare <= capacity_ - filled_; }
  bool write_lines(std::string_view text);
  bool write_block();
  /// Makes room for at least \a n more bytes and the spare room after them.
  void reserve(std::size_t n);
  std::unique_ptr<platform::OutputFile> file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;  // bytes the buffer holds room for, spare room included
  std::size_t filled_ = 0;
  std::size_t paragraph_end_ = 0;  // the end of the last whole paragraph held, or 0
};

/// Writes the program's own text to the places that the run's OutputMode names.
void put_text(Run& run, std::string_view text);
/// Writes generated text (phrases and full-stop marks) to the places the OutputMode names.
void put_phrase(Run& run, std::string_view text);
/// Ends the run when a terminating signal has arrived, keeping everything written so far.
void end_if_signalled(Run& run);
/// Prints \a message, a bell and a line feed on standard output and ends the run with status 1.
[[noreturn]] void fatal_error(Run& run, std::string_view message);

}  // namespace mojak::console
