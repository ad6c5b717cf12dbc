// The platform seam's Linux form: time(), standard input and output, the controlling terminal
// as console and keyboard, POSIX files and the terminating signals.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace mojak {

/// Owns the keyboard's terminal mode: saves the settings once, and restores them when left or
/// destroyed. Entering or leaving twice is harmless.
class TerminalMode {
 public:
  explicit TerminalMode(int fd) : fd_(fd) {}
  ~TerminalMode() { leave(); }
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  /// Keys are seen at once, without Enter, and never echoed.
  void enter();
  void leave();

 private:
  int fd_;
  termios saved_{};
  bool have_saved_ = false;
  bool active_ = false;
};

/// One screen channel: a file descriptor, written through at once or held in a buffer.
class ScreenChannel {
 public:
  ScreenChannel(int fd, bool write_through) : fd_(fd), write_through_(write_through) {}
  void write(std::string_view text);
  void flush();
  int fd() const { return fd_; }

 private:
  int fd_;
  bool write_through_;
  std::string pending_;
};

class LinuxPlatform : public Platform {
 public:
  LinuxPlatform();
  ~LinuxPlatform() override;

  std::time_t now() override;
  std::string local_time_text(std::time_t t) override;
  bool read_line(std::string& line) override;
  void write_stdout(std::string_view text) override;
  void write_stdout_data(std::string_view text) override;
  void write_console(std::string_view text) override;
  void flush_screen() override;
  std::unique_ptr<ByteSource> open_read(const std::string& name) override;
  std::unique_ptr<OutputFile> open_append(const std::string& name) override;
  void enter_composition_mode() override;
  void leave_composition_mode() override;
  bool key_pressed() override;
  int pending_signal() override;

 private:
  int tty_fd_ = -1;  // the controlling terminal, or -1 when there is none
  ScreenChannel stdout_channel_;
  std::unique_ptr<ScreenChannel> console_channel_;  // null: the console is standard output
  TerminalMode keyboard_mode_;
};

}  // namespace mojak
