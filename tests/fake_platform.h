// A scripted platform for whole runs in the test process: a fixed clock, typed input, a
// keyboard that is pressed after a given number of polls, an in-memory disk, and every screen
// channel recorded byte for byte.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/composer.h"
#include "platform/platform.h"

namespace mojak::testing {

class FakePlatform : public platform::Platform {
 public:
  // Script.
  std::time_t clock = 1;  // its low 16 bits seed the generator
  std::string banner_time = "Sun Dec 20 06:49:08 2026\n";
  std::string typed;       // standard input
  int key_at_poll = 0;     // the poll (from 1) that finds a key; 0: never
  int signal_at_poll = 0;  // the poll before which a signal arrives
  int signal_number = 2;
  std::map<std::string, std::string> disk;  // files by name
  std::set<std::string> directories;        // names that are directories
  std::map<std::string, std::size_t> room;  // bytes a file can still take before it fails

  // Record.
  std::string out;      // standard output
  std::string console;  // the console channel
  std::string screen;   // both, in the order of the calls
  std::vector<std::string> opened_for_reading;
  int polls = 0;
  bool composition_mode = false;
  int composition_entered = 0;

  std::time_t now() override { return clock; }
  std::string local_time_text(std::time_t) override { return banner_time; }
  bool read_line(std::string& line, std::size_t limit) override;
  void write_stdout(std::string_view text) override;
  void write_stdout_data(std::string_view text) override { write_stdout(text); }
  void write_console(std::string_view text) override;
  void flush_screen() override {}
  std::unique_ptr<core::ByteSource> open_read(const std::string& name) override;
  std::unique_ptr<platform::OutputFile> open_append(const std::string& name) override;
  void enter_composition_mode() override;
  void leave_composition_mode() override { composition_mode = false; }
  bool key_pressed() override;
  int pending_signal() override;
};

/// A ByteSource over a byte string, handing it out in pieces of \a chunk bytes.
class StringSource : public core::ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 4096)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  long read(char* buffer, std::size_t size) override;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

/// The dictionary file \a bytes, loaded and ready for composing; a refused directive fails the
/// test unless \a warnings_allowed.
std::unique_ptr<core::PreparedDictionary> prepared_dictionary(const std::string& bytes,
                                                              bool warnings_allowed = false);
/// UTF-8 text as its Shift-JIS (CP932) bytes; fails the test if it cannot be converted.
std::string sjis(std::string_view utf8);
/// Shift-JIS (CP932) bytes as UTF-8; fails the test if they cannot be converted.
std::string utf8_from_sjis(std::string_view shift_jis);
/// UTF-8 bytes as UTF-16LE (two bytes a code unit, the low one first); fails the test if they
/// cannot be converted.
std::string utf16_from_utf8(std::string_view utf8);
/// A dictionary file from UTF-8 lines: converted to Shift-JIS, each line ended by CR LF.
std::string dictionary_file(const std::vector<std::string>& utf8_lines);
/// The usage text as a UTF-8 terminal shows it; the program holds it in Shift-JIS.
std::string usage_utf8();
/// The screen banner as the program shows it.
std::string screen_banner();
/// The file banner and header for \a dictionary_path with the fake clock's time.
std::string file_banner(const std::string& time_text, const std::string& dictionary_path);
/// \a text with each line feed as CR LF.
std::string crlf(std::string_view text);

}  // namespace mojak::testing
