// The seam between a run and the world outside the process: clock, standard streams,
// the console, the keyboard, files and signals. The real form talks to Linux; tests
// hand the run a scripted one.
#pragma once

#include <csignal>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "core/byte_source.h"

namespace mojak::platform {

using core::ByteSource;

/// A file opened for appending; bytes are written as given, no line-end translation.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  /// Writes all \a size bytes; false if any could not be written.
  virtual bool write(const char* data, std::size_t size) = 0;
  /// Closes the file; false if that fails. Closing twice is harmless.
  virtual bool close() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;

  /// Calendar time in seconds.
  virtual std::time_t now() = 0;
  /// Local date and time of \a t as "%a %b %d %H:%M:%S %Y\n".
  virtual std::string local_time_text(std::time_t t) = 0;

  /// Reads one line of standard input without its line end, but no more than \a limit bytes of
  /// it (the rest stays unread); false when input is exhausted before any byte of a line.
  virtual bool read_line(std::string& line, std::size_t limit) = 0;

  /// Writes the program's own text (prompts, banners, messages) to standard output.
  virtual void write_stdout(std::string_view text) = 0;
  /// Writes the program's own text (Shift-JIS) to standard output in the user's encoding,
  /// whether or not standard output is a terminal: text that another program may read, such
  /// as the usage text of --help.
  virtual void write_stdout_in_locale(std::string_view text) { write_stdout(text); }
  /// Writes text that came from outside (a phrase, a mark, a name, a directive line) to
  /// standard output.
  virtual void write_stdout_data(std::string_view text) = 0;
  /// Writes a name the user gave (an argument, a typed file name) to standard output as it was
  /// given: in the user's encoding, which may not be the program's Shift-JIS.
  virtual void write_stdout_name(std::string_view text) { write_stdout_data(text); }
  /// True when the names the user gives are UTF-8 (the user's locale reads UTF-8).
  virtual bool names_in_utf8() const { return false; }
  /// Writes generated text to the console, which reaches the screen even when standard output
  /// is redirected.
  virtual void write_console(std::string_view text) = 0;
  /// Brings the screen up to date; called after each sentence and at the end. Standard output
  /// that is no terminal may be held longer, until the program waits for input or ends.
  virtual void flush_screen() = 0;

  virtual std::unique_ptr<ByteSource> open_read(const std::string& name) = 0;
  /// Opens \a name for appending, creating it when absent; null if it cannot be opened.
  virtual std::unique_ptr<OutputFile> open_append(const std::string& name) = 0;

  /// Puts the keyboard into composition mode (keys seen at once, never echoed); leaving it
  /// restores the terminal as it was. Both are harmless to repeat.
  virtual void enter_composition_mode() = 0;
  virtual void leave_composition_mode() = 0;
  /// Polls the keyboard without waiting; a waiting key press is read whole and discarded. A
  /// stop asked for (stop_pending) is taken here.
  virtual bool key_pressed() = 0;
  /// True when the user asked to stop the run (Ctrl-Z): the next key_pressed() stops it, so
  /// what the run holds unwritten should be written first.
  virtual bool stop_pending() { return false; }

  /// The number of a terminating signal that has arrived (SIGINT, SIGTERM, SIGHUP, SIGQUIT and
  /// every other whose default action ends the process), or 0.
  virtual int pending_signal() = 0;

  /// Null, or a word that stays zero for as long as the calls made after each sentence
  /// (flush_screen, pending_signal, stop_pending and key_pressed) would do nothing and report
  /// nothing, so that the run may leave them out; a signal handler sets it. It stays in place
  /// while the platform lives.
  virtual const volatile std::sig_atomic_t* pending_flag() const { return nullptr; }
};

}  // namespace mojak::platform
