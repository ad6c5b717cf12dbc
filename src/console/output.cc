// The output channels and the output file's stream.
#include "console/output.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "console/messages.h"
#include "console/run.h"

namespace mojak {

// The writing thread and the stream hand a block over through one word: the stream sets it
// to kWrite once the block is in place, the thread back to kIdle once the block is written.
// Each side spins a little before it sleeps, since the other side is often about to finish.
struct FileStream::Writer {
  enum State : int { kIdle, kWrite, kStop };
  static constexpr auto kSpinTime = std::chrono::microseconds(50);

  std::atomic<int> state{kIdle};
  OutputFile* file = nullptr;
  std::unique_ptr<char[]> buffer;  // the block being written lies at its start
  std::size_t capacity = 0;
  std::size_t size = 0;
  std::uint64_t paragraphs = 0;  // the paragraph ends made before the block was handed over
  bool failed = false;           // the last block was not written whole
  std::thread thread;

  static void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  // Waits while the state is \a from; returns the state it became.
  int wait_while(int from) {
    int now = state.load(std::memory_order_acquire);
    if (now != from) return now;
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (int i = 1; now == from; ++i) {
      relax();
      now = state.load(std::memory_order_acquire);
      if (i % 64 == 0 && std::chrono::steady_clock::now() > until) break;
    }
    while (now == from) {
      state.wait(from, std::memory_order_acquire);
      now = state.load(std::memory_order_acquire);
    }
    return now;
  }
  void set(int to) {
    state.store(to, std::memory_order_release);
    state.notify_one();
  }
  void run() {
    while (wait_while(kIdle) == kWrite) {
      failed = !file->write(buffer.get(), size);
      set(kIdle);
    }
  }
};

FileStream::FileStream() = default;

FileStream::~FileStream() {
  if (!writer_) return;
  writer_->wait_while(Writer::kWrite);
  writer_->set(Writer::kStop);
  writer_->thread.join();
}

void FileStream::overlap_writes() {
  if (!file_ || overlapped_) return;
  writer_ = std::make_unique<Writer>();
  writer_->file = file_.get();
  writer_->capacity = capacity_;
  writer_->buffer = std::make_unique<char[]>(capacity_);
  // The signals are the run's: the thread takes none of them, so that a handler always
  // interrupts the composing thread and never a write of the file.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  writer_->thread = std::thread([writer = writer_.get()] { writer->run(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  overlapped_ = true;
}

std::uint64_t FileStream::paragraphs_written() const {
  if (failed_) return paragraphs_before_failure_;
  // The block in the thread's hands, or failed there, holds back the paragraphs after it.
  if (writer_ &&
      (writer_->state.load(std::memory_order_acquire) == Writer::kWrite || writer_->failed))
    return writer_->paragraphs;
  return paragraphs_;
}

bool FileStream::settle() {
  if (failed_) return false;
  if (!writer_ || writer_->wait_while(Writer::kWrite) != Writer::kIdle || !writer_->failed)
    return true;
  failed_ = true;
  paragraphs_before_failure_ = writer_->paragraphs;
  filled_ = kept_;
  paragraph_end_ = 0;
  return false;
}

bool FileStream::hand_over(std::size_t upto) {
  if (!settle()) return false;
  // The thread takes this buffer; the bytes after the block start the other one.
  const std::size_t rest = filled_ - upto;
  std::swap(buffer_, writer_->buffer);
  std::swap(capacity_, writer_->capacity);
  if (rest + kSpare > capacity_) {
    capacity_ = writer_->capacity;
    buffer_ = std::make_unique<char[]>(capacity_);
  }
  if (rest > 0) std::memcpy(buffer_.get(), writer_->buffer.get() + upto, rest);
  filled_ = rest;
  kept_ = rest;
  paragraph_end_ = 0;
  writer_->size = upto;
  writer_->paragraphs = paragraphs_;
  writer_->set(Writer::kWrite);
  return true;
}

void FileStream::open(std::unique_ptr<OutputFile> file) {
  file_ = std::move(file);
  // Room for a block and a sentence past it: a sentence longer than that makes more.
  if (!buffer_) {
    capacity_ = 2 * kBlock + kSpare;
    buffer_ = std::make_unique<char[]>(capacity_);
  }
  filled_ = 0;
  paragraph_end_ = 0;
}

void FileStream::reserve(std::size_t n) {
  if (n + kSpare <= capacity_ - filled_) return;
  const std::size_t capacity = 2 * (filled_ + n + kSpare);
  auto buffer = std::make_unique<char[]>(capacity);
  if (filled_ > 0) std::memcpy(buffer.get(), buffer_.get(), filled_);
  buffer_ = std::move(buffer);
  capacity_ = capacity;
}

bool FileStream::write_lines(std::string_view text) {
  // Each line feed takes one byte more, as CR LF.
  const std::size_t feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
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
  const std::size_t upto = paragraph_end_ > 0 ? paragraph_end_ : filled_;
  if (overlapped_) return hand_over(upto);
  const bool written = !file_ || file_->write(buffer_.get(), upto);
  std::memmove(buffer_.get(), buffer_.get() + upto, filled_ - upto);
  filled_ -= upto;
  paragraph_end_ = 0;
  return written;
}

bool FileStream::flush() {
  // A block that failed in the thread's hands leaves what was held on from before it, which is
  // written as the failed write would have left it to be.
  const bool settled = settle();
  paragraph_end_ = 0;
  if (!file_ || filled_ == 0) return settled;
  bool written = file_->write(buffer_.get(), filled_);
  filled_ = 0;
  return settled && written;
}

bool FileStream::close() {
  if (!file_) return true;
  bool flushed = flush();
  if (writer_) {
    writer_->set(Writer::kStop);
    writer_->thread.join();
    writer_.reset();
    overlapped_ = false;
  }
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

void show_dots(Run& run) {
  if (!run.settings.screen_off) return;
  for (const std::uint64_t written = run.output_file.paragraphs_written(); run.dots_shown < written;
       ++run.dots_shown)
    run.platform.write_stdout(".");
}

void file_write_failed(Run& run) {
  show_dots(run);
  fatal_error(run, messages::kWriteFailed);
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
