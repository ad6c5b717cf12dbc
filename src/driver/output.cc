// The output channels and the output file's stream.
#include "driver/output.h"

#include "driver/messages.h"
#include "driver/run.h"

namespace mojak {

// Sends text to the screen, the file or both as output_mode says, and collects file bytes in a
// buffer that is handed on in blocks. A failed file write comes back as false and becomes a
// ProgramExit through fatal_error.
void FileStream::open(std::unique_ptr<OutputFile> file) {
  file_ = std::move(file);
  buffer_.clear();
  // A line feed can arrive at kBlock - 1 bytes and add two, so the spare room avoids a
  // reallocation.
  buffer_.reserve(kBlock + 2);
}

bool FileStream::write(std::string_view text) {
  for (char c : text) {
    if (c == '\n') buffer_.push_back('\r');
    buffer_.push_back(c);
    if (buffer_.size() >= kBlock && !flush()) return false;
  }
  return true;
}

bool FileStream::flush() {
  if (!file_ || buffer_.empty()) return true;
  bool written = file_->write(buffer_.data(), buffer_.size());
  // Cleared even after a failure, so a later close does not retry the same bytes.
  buffer_.clear();
  return written;
}

bool FileStream::close() {
  if (!file_) return true;
  bool flushed = flush();
  bool closed = file_->close();
  file_.reset();
  return flushed && closed;
}

namespace {

void put_file(Run& run, std::string_view text) {
  if (!run.output_file.write(text)) fatal_error(run, messages::kWriteFailed);
}

}  // namespace

void put_text(Run& run, std::string_view text) {
  if (run.output_mode != OutputMode::FileOnly) run.platform.write_stdout(text);
  if (run.output_mode != OutputMode::ScreenOnly) put_file(run, text);
}

void put_phrase(Run& run, std::string_view text) {
  if (run.output_mode != OutputMode::FileOnly) run.platform.write_console(text);
  if (run.output_mode != OutputMode::ScreenOnly) put_file(run, text);
}

void end_if_signalled(Run& run) {
  if (int signal = run.platform.pending_signal()) throw ProgramExit{128 + signal};
}

void fatal_error(Run& run, std::string_view message) {
  // Bypasses put_text, so the message shows even in FileOnly mode.
  run.platform.write_stdout(message);
  run.platform.write_stdout("\a\n");
  throw ProgramExit{1};
}

}  // namespace mojak
