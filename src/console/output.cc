// The output channels and the output file's stream.
#include "console/output.h"

#include <cstring>

#include "console/messages.h"
#include "console/run.h"

namespace mojak {

void FileStream::open(std::unique_ptr<OutputFile> file) {
  file_ = std::move(file);
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBlock + kSpare);
  filled_ = 0;
}

bool FileStream::write_lines(std::string_view text) {
  while (!text.empty()) {
    // Copy up to the next line feed, or as much as the block still takes.
    const std::size_t room = kBlock - filled_;
    std::size_t n = text.size() < room ? text.size() : room;
    const void* feed = std::memchr(text.data(), '\n', n);
    if (feed != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(feed) - text.data());
    std::memcpy(buffer_.get() + filled_, text.data(), n);
    filled_ += n;
    text.remove_prefix(n);
    if (feed != nullptr) {
      buffer_[filled_++] = '\r';  // the block keeps room for the pair
      buffer_[filled_++] = '\n';
      text.remove_prefix(1);
    }
    if (filled_ >= kBlock && !flush()) return false;
  }
  return true;
}

bool FileStream::flush() {
  if (!file_ || filled_ == 0) return true;
  bool written = file_->write(buffer_.get(), filled_);
  filled_ = 0;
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
  if (run.output_mode != OutputMode::ScreenOnly) {
    const bool written =
        run.plain_phrases ? run.output_file.write_plain(text) : run.output_file.write(text);
    if (!written) fatal_error(run, messages::kWriteFailed);
  }
}

void end_if_signalled(Run& run) {
  if (int signal = run.platform.pending_signal()) throw ProgramExit{128 + signal};
}

void fatal_error(Run& run, std::string_view message) {
  run.platform.write_stdout(message);
  run.platform.write_stdout("\a\n");
  throw ProgramExit{1};
}

}  // namespace mojak
