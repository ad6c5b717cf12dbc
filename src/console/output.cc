// The output channels and the output file's stream.
#include "console/output.h"

#include <algorithm>
#include <cstring>

#include "console/messages.h"
#include "console/run.h"

namespace mojak::console {

void FileStream::open(std::unique_ptr<platform::OutputFile> file) {
  file_ = std::move(file);
  // Room for a block and a sentence past it: a sentence longer than that makes more.
  if (!buffer_) {
    capacity_ = 2 * kBlock + kSpare;
    buffer_ = std::make_unique<char[]>(capacity_);
  }
  // A stream opened again reuses its buffer; bytes still held from before are dropped, not
  // written.
  filled_ = 0;
  paragraph_end_ = 0;
}

void FileStream::reserve(std::size_t n) {
  if (n + kSpare <= capacity_ - filled_) return;
  // Doubling keeps copies rare: with 131000 bytes held and 100 more asked for, the new capacity is
  // 2 * (131000 + 100 + 32) = 262264.
  const std::size_t capacity = 2 * (filled_ + n + kSpare);
  auto buffer = std::make_unique<char[]>(capacity);
  if (filled_ > 0) std::memcpy(buffer.get(), buffer_.get(), filled_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

bool FileStream::write_lines(std::string_view text) {
  // Each line feed takes one byte more, as CR LF.
  const std::size_t feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // The loop below checks no bounds, so the feeds must be counted first: "a\nb" takes 4 bytes.
  reserve(text.size() + feeds);
  char* to = buffer_.get() + filled_;
  for (char c : text) {
    if (c == '\n') *to++ = '\r';
    *to++ = c;
  }
  filled_ = static_cast<std::size_t>(to - buffer_.get());
  return true;
}

bool FileStream::write_block() {
  // With 70000 bytes held and a paragraph's end at 60000, 60000 are written and the 10000 of the
  // unfinished paragraph move to the front.
  const std::size_t upto = paragraph_end_ > 0 ? paragraph_end_ : filled_;
  const bool written = !file_ || file_->write(buffer_.get(), upto);
  std::memmove(buffer_.get(), buffer_.get() + upto, filled_ - upto);
  filled_ -= upto;
  paragraph_end_ = 0;
  return written;
}

bool FileStream::flush() {
  paragraph_end_ = 0;
  if (!file_ || filled_ == 0) return true;
  bool written = file_->write(buffer_.get(), filled_);
  // Emptied even after a failed write, so that close() does not write the same bytes again.
  filled_ = 0;
  return written;
}

bool FileStream::close() {
  if (!file_) return true;
  // Kept apart from the closing, so that a failed flush still closes the file.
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
    // write_plain() skips the search for line feeds; one in the text would be stored without its
    // CR.
    const bool written =
        run.plain_phrases ? run.output_file.write_plain(text) : run.output_file.write(text);
    if (!written) fatal_error(run, messages::kWriteFailed);
  }
}

void end_if_signalled(Run& run) {
  // Signal 2 gives status 130, as shells report it.
  if (int signal = run.platform.pending_signal()) throw ProgramExit{128 + signal};
}

void fatal_error(Run& run, std::string_view message) {
  // Bypasses put_text(), whose failed file write would call back here.
  run.platform.write_stdout(message);
  run.platform.write_stdout("\a\n");
  throw ProgramExit{1};
}

}  // namespace mojak::console
