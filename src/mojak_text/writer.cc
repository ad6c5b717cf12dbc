// mojak-text's buffered output, and the end a closed pipe makes of it.
#include "mojak_text/writer.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mojak::text {

namespace {

// Ends the program as SIGPIPE's default action does. The write only reports EPIPE when the
// signal was ignored or blocked, most often because the parent left it so.
[[noreturn]] void end_by_broken_pipe() {
  signal(SIGPIPE, SIG_DFL);
  sigset_t pipe_only;
  sigemptyset(&pipe_only);
  sigaddset(&pipe_only, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &pipe_only, nullptr);
  raise(SIGPIPE);
  _exit(128 + SIGPIPE);  // not reached: the signal has ended the program
}

// Tab and line feed lay out the text; every other C0 control and DEL could drive a terminal.
// None of them is ever part of a two-byte Shift-JIS character or of a UTF-8 one, so each is
// found byte by byte in either encoding.
bool is_control(unsigned char b) { return (b < 0x20 && b != '\t' && b != '\n') || b == 0x7f; }

}  // namespace

Writer::Writer(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  block_.reserve(kBlock);
}

Writer::Writer(int fd, std::string name, bool show_controls) : Writer(fd, std::move(name)) {
  show_controls_ = show_controls;
}

void Writer::put(std::string_view bytes) {
  if (!show_controls_) return take(bytes);
  shown_.clear();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (!is_control(b)) {
      shown_ += c;
      continue;
    }
    shown_ += '^';
    shown_ += b == 0x7f ? '?' : static_cast<char>(b + 0x40);
  }
  take(shown_);
}

void Writer::take(std::string_view bytes) {
  if (block_.size() + bytes.size() <= kBlock) {
    block_.append(bytes);
    return;
  }
  // Fill the block, write it out, and keep the rest, or write a long piece directly.
  const std::size_t fill = kBlock - block_.size();
  block_.append(bytes.substr(0, fill));
  write_out(block_);
  block_.clear();
  bytes.remove_prefix(fill);
  if (bytes.size() >= kBlock) {
    write_out(bytes);
  } else {
    block_.append(bytes);
  }
}

void Writer::close() {
  write_out(block_);
  block_.clear();
  // On Linux the descriptor is closed even when close() is interrupted.
  if (::close(fd_) != 0 && errno != EINTR) fail(errno);
}

void Writer::write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) end_by_broken_pipe();
      fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Writer::fail(int error) const {
  const std::string cause = std::strerror(error);
  throw WriteError("write error: " + (name_.empty() ? cause : name_ + ": " + cause));
}

}  // namespace mojak::text
