// A platform for measuring runs in the benchmark process: the dictionary is read from the real
// file system, everything written is counted and dropped, and no key is ever pressed.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace mojak::bench {

class NullPlatform : public platform::Platform {
 public:
  std::size_t file_bytes = 0;      // bytes that reached the output file
  std::size_t console_writes = 0;  // texts written to the console: phrases and marks
  std::size_t stdout_bytes = 0;

  std::time_t now() override { return 2499; }
  std::string local_time_text(std::time_t) override { return "Sun Dec 20 06:49:08 2026\n"; }
  bool read_line(std::string&, std::size_t) override { return false; }
  void write_stdout(std::string_view text) override { stdout_bytes += text.size(); }
  void write_stdout_data(std::string_view text) override { stdout_bytes += text.size(); }
  void write_console(std::string_view) override { ++console_writes; }
  void flush_screen() override {}
  std::unique_ptr<core::ByteSource> open_read(const std::string& name) override;
  std::unique_ptr<platform::OutputFile> open_append(const std::string& name) override;
  void enter_composition_mode() override {}
  void leave_composition_mode() override {}
  bool key_pressed() override { return false; }
  int pending_signal() override { return 0; }
  // As with no terminal: nothing to do between sentences.
  const volatile std::sig_atomic_t* pending_flag() const override { return &nothing_pending_; }

 private:
  std::sig_atomic_t nothing_pending_ = 0;
};

}  // namespace mojak::bench
