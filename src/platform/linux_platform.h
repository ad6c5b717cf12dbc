// The platform seam's Linux form: time(), standard input and output, the controlling terminal
// as console and keyboard, POSIX files, the terminating signals and job control.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

#include "platform/display_encoder.h"
#include "platform/platform.h"

namespace mojak::platform {

/// Owns the keyboard's terminal mode: saves the settings once, and restores them when left or
/// destroyed. Entering or leaving twice is harmless.
class TerminalMode {
 public:
  explicit TerminalMode(int fd) : fd_(fd) {}
  ~TerminalMode() { leave(); }
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  /// Keys are seen at once, without Enter, and never echoed. Entering again sets the mode anew,
  /// as after a stop in which the shell may have set the terminal its own way.
  void enter();
  /// Restores the saved settings, also from the background.
  void leave();
  /// Forgets that the mode is set, without touching the terminal: it is not ours any more.
  void forget() { active_ = false; }

 private:
  int fd_;
  termios saved_{};
  bool have_saved_ = false;
  bool active_ = false;
};

/// One screen channel: a file descriptor, written through at once or held in a buffer. A
/// terminal gets the bytes in their display form; without an encoder they pass unchanged.
class ScreenChannel {
 public:
  ScreenChannel(int fd, bool write_through, DisplayEncoder* encoder)
      : fd_(fd), write_through_(write_through), encoder_(encoder) {}
  /// \a outside_text: the bytes came from outside the program (a phrase, a name).
  void write(std::string_view text, bool outside_text);
  /// Writes text that is already in the terminal's encoding, its controls still made harmless.
  void write_native(std::string_view text);
  void flush();
  /// Flushes, and shows a character still left incomplete.
  void finish();

 private:
  int fd_;
  bool write_through_;
  DisplayEncoder* encoder_;  // may be shared with the other channel when both reach one screen
  std::string pending_;
  std::string encoded_;
};

class LinuxPlatform : public Platform {
 public:
  LinuxPlatform();
  ~LinuxPlatform() override;

  std::time_t now() override;
  std::string local_time_text(std::time_t t) override;
  bool read_line(std::string& line, std::size_t limit) override;
  void write_stdout(std::string_view text) override;
  void write_stdout_in_locale(std::string_view text) override;
  void write_stdout_data(std::string_view text) override;
  void write_stdout_name(std::string_view text) override;
  bool names_in_utf8() const override { return names_in_utf8_; }
  void write_console(std::string_view text) override;
  void flush_screen() override;
  std::unique_ptr<ByteSource> open_read(const std::string& name) override;
  std::unique_ptr<OutputFile> open_append(const std::string& name) override;
  void enter_composition_mode() override;
  void leave_composition_mode() override;
  bool key_pressed() override;
  bool stop_pending() override;
  int pending_signal() override;
  const volatile std::sig_atomic_t* pending_flag() const override;

 private:
  /// Ctrl-Z during composition: stops with the terminal as it was found, and takes up
  /// composition mode again when continued.
  void stop_if_requested();
  /// Hands everything held to both channels, standard output too.
  void flush_all();
  /// Puts the keyboard into composition mode when the run is the terminal's foreground job: a
  /// job in the background leaves the terminal alone until it is brought to the foreground.
  void take_keyboard();
  /// Gives the keyboard back, restoring the terminal.
  void release_keyboard();

  int tty_fd_ = -1;  // the controlling terminal, or -1 when there is none
  TerminalMode keyboard_mode_;
  bool names_in_utf8_ = false;
  bool in_composition_ = false;
  bool keyboard_taken_ = false;
  bool input_signalled_ = false;  // the terminal raises SIGIO when a key arrives
  std::unique_ptr<DisplayEncoder> console_encoder_;
  std::unique_ptr<DisplayEncoder> stdout_encoder_;  // null: shared with the console, or none
  std::unique_ptr<ScreenChannel> stdout_channel_;
  std::unique_ptr<ScreenChannel> console_channel_;  // null: the console is standard output
};

/// True when the user's locale (LC_ALL, LC_CTYPE, LANG) reads UTF-8. The program itself keeps
/// the "C" locale: it handles bytes, and the locale only decides what a terminal is sent.
bool locale_reads_utf8();

/// Ends the process by \a signal, with its default action, as a program that a signal killed.
[[noreturn]] void end_by_signal(int signal);

}  // namespace mojak::platform
