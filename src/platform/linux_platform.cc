// The platform seam on Linux.
#include "platform/linux_platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/encoding.h"

namespace mojak::platform {

namespace {

// The only state a signal handler touches: the terminating signal that arrived, a stop
// asked for by Ctrl-Z during composition, a continue after any stop, and input that reached
// the terminal (SIGIO).
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_stop_requested = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_input_arrived = 0;

// The signals whose default action ends the process and that come from outside it. SIGPIPE and
// SIGXFSZ are not among them: a write reports them instead (see install_signal_handlers).
sigset_t terminating_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                     SIGPROF, SIGXCPU, SIGPWR, SIGSTKFLT})
    sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

extern "C" void note_signal(int signal) { g_signal = signal; }

extern "C" void note_stop(int) { g_stop_requested = 1; }

extern "C" void note_continue(int) { g_continued = 1; }

extern "C" void note_input(int) { g_input_arrived = 1; }

// After a terminating signal the screen gets this long to take what is left, so that a
// standard output nobody reads cannot keep the run from ending; the file is still written.
constexpr int kLastFlushMs = 500;

// Has the terminal raise SIGIO whenever input reaches it, so that the poll after each sentence,
// a system call that would cost a large share of the composing time, is made only once input
// has come. False if the terminal cannot do so; the keyboard is then polled every time.
bool signal_input(int fd, bool on) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  if (!on) return fcntl(fd, F_SETFL, flags & ~O_ASYNC) == 0;
  // The handler stays installed: a SIGIO already on its way must not end the program.
  struct sigaction action {};
  action.sa_handler = note_input;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGIO, &action, nullptr) != 0) return false;
  return fcntl(fd, F_SETOWN, getpid()) == 0 && fcntl(fd, F_SETFL, flags | O_ASYNC) == 0;
}

// Ctrl-Z during composition is caught, so that the stop is taken where the terminal can be put
// back first; otherwise it has its default action. A shell that started the program with Ctrl-Z
// ignored keeps it ignored.
void handle_stop(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  struct sigaction before {};
  if (sigaction(SIGTSTP, &action, &before) == 0 && before.sa_handler == SIG_IGN)
    sigaction(SIGTSTP, &before, nullptr);
}

void catch_stop() { handle_stop(note_stop); }

void default_stop() { handle_stop(SIG_DFL); }

// A closed standard stream would be taken by the next file opened, and the program's text
// would then land in the output file: such a stream is kept open on /dev/null instead.
void keep_standard_streams_open() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      ::close(null);
    }
  }
}

int open_terminal() {
  keep_standard_streams_open();
  return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

bool same_device(int a, int b) {
  struct stat first {};
  struct stat second {};
  return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the run can end
  const sigset_t terminating = terminating_signals();
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (sigismember(&terminating, signal) != 1) continue;
    // A signal the program was started with ignored (nohup's hangup) stays ignored.
    struct sigaction before {};
    if (sigaction(signal, &action, &before) == 0 && before.sa_handler == SIG_IGN)
      sigaction(signal, &before, nullptr);
  }
  // Any continue after a stop, also one that a shell's fg or bg sends after SIGSTOP from
  // outside, is noted, so that the keyboard is taken anew, or left alone in the background.
  struct sigaction resume {};
  resume.sa_handler = note_continue;
  sigemptyset(&resume.sa_mask);
  resume.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &resume, nullptr);
  // A closed pipe on standard output, and an output file that reaches the size limit, are
  // reported by write(), not by a fatal signal: the run then ends with its write-failure message.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// Waits until \a fd takes bytes, up to the bound of the last flush after a terminating signal.
bool writable_soon(int fd) {
  pollfd out{fd, POLLOUT, 0};
  return poll(&out, 1, kLastFlushMs) > 0 && (out.revents & POLLOUT);
}

// A write to the screen that a terminating signal interrupts is given up, so that a terminal
// whose output is held (Ctrl-S) cannot keep the run from ending; once such a signal has come,
// the screen is written in pieces that it is ready to take, each waited for a bounded time. A
// file's writes always go on.
bool write_all(int fd, const char* data, std::size_t size, bool give_up_on_signal = false) {
  while (size > 0) {
    std::size_t piece = size;
    if (give_up_on_signal && g_signal != 0) {
      if (!writable_soon(fd)) return false;
      if (piece > PIPE_BUF) piece = PIPE_BUF;  // what a ready pipe takes without waiting
    }
    ssize_t n = ::write(fd, data, piece);
    if (n < 0) {
      if (errno == EINTR && !(give_up_on_signal && g_signal != 0)) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  ~FdSource() override { ::close(fd_); }
  long read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n < 0 && errno == EINTR && g_signal == 0) continue;
      return n < 0 ? -1 : static_cast<long>(n);
    }
  }

 private:
  int fd_;
};

class FdFile : public OutputFile {
 public:
  explicit FdFile(int fd) : fd_(fd) {}
  ~FdFile() override { close(); }
  bool write(const char* data, std::size_t size) override { return write_all(fd_, data, size); }
  bool close() override {
    if (fd_ < 0) return true;
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

}  // namespace

void TerminalMode::enter() {
  if (fd_ < 0) return;
  if (!have_saved_) {
    if (tcgetattr(fd_, &saved_) != 0) return;
    have_saved_ = true;
  }
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(fd_, TCSANOW, &raw) == 0) active_ = true;
}

void TerminalMode::leave() {
  if (!active_) return;
  // From the background a change of the terminal's modes would stop the program (SIGTTOU)
  // unless that signal is blocked; restoring what it set is still its duty.
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  tcsetattr(fd_, TCSANOW, &saved_);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  active_ = false;
}

void ScreenChannel::write(std::string_view text, bool outside_text) {
  if (encoder_) {
    encoded_.clear();
    encoder_->encode(text, outside_text, encoded_);
    text = encoded_;
  }
  if (write_through_) {
    write_all(fd_, text.data(), text.size(), true);  // the screen reports nothing
    return;
  }
  pending_.append(text);
  if (pending_.size() >= (1 << 16)) flush();
}

void ScreenChannel::write_native(std::string_view text) {
  if (!encoder_) {
    write(text, true);
    return;
  }
  encoded_.clear();
  encoder_->encode_native(text, encoded_);
  if (write_through_) {
    write_all(fd_, encoded_.data(), encoded_.size(), true);
    return;
  }
  pending_.append(encoded_);
}

void ScreenChannel::flush() {
  if (pending_.empty()) return;
  write_all(fd_, pending_.data(), pending_.size(), true);
  pending_.clear();
}

void ScreenChannel::finish() {
  if (encoder_) encoder_->finish(pending_);
  flush();
}

namespace {

// The codeset part of a locale name (ja_JP.UTF-8@euro: UTF-8) reads UTF-8.
bool names_utf8(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  std::string codeset(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  for (char& c : codeset) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return codeset == "utf-8" || codeset == "utf8";
}

}  // namespace

bool locale_reads_utf8() {
  // Only the character type matters; a locale missing for another category must not hide it.
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const std::string_view codeset = nl_langinfo(CODESET);
    utf8 = codeset == "UTF-8" || codeset == "utf8";
  } else {
    // The named locale is not installed: its name says what the terminal reads, as the first of
    // the variables that is set names it.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value == nullptr || *value == '\0') continue;
      utf8 = names_utf8(value);
      break;
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

LinuxPlatform::LinuxPlatform() : tty_fd_(open_terminal()), keyboard_mode_(tty_fd_) {
  const bool utf8 = locale_reads_utf8();
  names_in_utf8_ = utf8;
  if (tty_fd_ >= 0) {
    console_encoder_ = std::make_unique<DisplayEncoder>(utf8, true);
    console_channel_ = std::make_unique<ScreenChannel>(tty_fd_, false, console_encoder_.get());
  }
  const bool stdout_is_terminal = isatty(STDOUT_FILENO) == 1;
  DisplayEncoder* stdout_encoder = nullptr;  // redirected output keeps its bytes
  if (stdout_is_terminal) {
    // One screen reached through both channels is one byte stream: a character begun on one
    // channel and ended on the other is shown as that screen would show it.
    if (console_encoder_ && same_device(STDOUT_FILENO, tty_fd_)) {
      stdout_encoder = console_encoder_.get();
    } else {
      stdout_encoder_ = std::make_unique<DisplayEncoder>(utf8, true);
      stdout_encoder = stdout_encoder_.get();
    }
  }
  stdout_channel_ =
      std::make_unique<ScreenChannel>(STDOUT_FILENO, stdout_is_terminal, stdout_encoder);
  install_signal_handlers();
}

LinuxPlatform::~LinuxPlatform() {
  try {
    if (console_channel_) console_channel_->finish();
    stdout_channel_->finish();
  } catch (const std::bad_alloc&) {
    // With no memory left for the display form, the screen's last text is lost; the terminal
    // must still be restored below.
  }
  leave_composition_mode();
  if (tty_fd_ >= 0) ::close(tty_fd_);
}

std::time_t LinuxPlatform::now() { return std::time(nullptr); }

std::string LinuxPlatform::local_time_text(std::time_t t) {
  // English names whatever the locale says.
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %d\n", kDays[local.tm_wday % 7],
                kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, local.tm_year + 1900);
  return text;
}

bool LinuxPlatform::read_line(std::string& line, std::size_t limit) {
  flush_all();
  line.clear();
  // The terminating signals are let in only while waiting for input, so that one that comes
  // just before the wait still ends it rather than leaving the prompt waiting for ever; and
  // between the bytes, so that input that never stops coming cannot hold one back.
  const sigset_t terminating = terminating_signals();
  sigset_t others;
  sigprocmask(SIG_BLOCK, &terminating, &others);
  bool got_any = false, ended = false;
  while (!ended && g_signal == 0 && line.size() < limit) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (ppoll(&input, 1, nullptr, &others) < 0) {
      ended = errno != EINTR;
      continue;
    }
    char c;
    if (::read(STDIN_FILENO, &c, 1) != 1) break;
    got_any = true;
    if (c == '\n') break;
    line.push_back(c);
    sigprocmask(SIG_SETMASK, &others, nullptr);  // a signal waiting is taken here
    sigprocmask(SIG_BLOCK, &terminating, nullptr);
  }
  sigprocmask(SIG_SETMASK, &others, nullptr);
  return got_any;
}

void LinuxPlatform::write_stdout(std::string_view text) {
  if (console_channel_) console_channel_->flush();  // keep the order of the calls on one screen
  stdout_channel_->write(text, false);
}

void LinuxPlatform::write_stdout_in_locale(std::string_view text) {
  if (!names_in_utf8_) return write_stdout(text);
  if (console_channel_) console_channel_->flush();
  stdout_channel_->write_native(core::shift_jis_to_utf8(text));
}

void LinuxPlatform::write_stdout_name(std::string_view text) {
  if (!names_in_utf8_) return write_stdout_data(text);
  if (console_channel_) console_channel_->flush();
  stdout_channel_->write_native(text);
}

void LinuxPlatform::write_stdout_data(std::string_view text) {
  if (console_channel_) console_channel_->flush();
  stdout_channel_->write(text, true);
}

void LinuxPlatform::write_console(std::string_view text) {
  (console_channel_ ? *console_channel_ : *stdout_channel_).write(text, true);
}

void LinuxPlatform::flush_screen() {
  // A terminal is written at once. Standard output that is no terminal (a file, a pipe) is
  // held in blocks, as standard I/O holds it; a system call for every paragraph's dot would
  // otherwise cost a large share of a screen-off run. It is flushed before the program waits
  // for input and when it ends.
  if (console_channel_) console_channel_->flush();
}

void LinuxPlatform::flush_all() {
  if (console_channel_) console_channel_->flush();
  stdout_channel_->flush();
}

std::unique_ptr<ByteSource> LinuxPlatform::open_read(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdSource>(fd);
}

std::unique_ptr<OutputFile> LinuxPlatform::open_append(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<FdFile>(fd);
}

namespace {

bool in_foreground(int tty) { return tcgetpgrp(tty) == getpgrp(); }

}  // namespace

void LinuxPlatform::take_keyboard() {
  if (!in_foreground(tty_fd_)) return;
  keyboard_mode_.enter();
  if (!keyboard_taken_) input_signalled_ = signal_input(tty_fd_, true);
  keyboard_taken_ = true;
  g_input_arrived = 1;  // a key typed before is found by the first poll
}

void LinuxPlatform::release_keyboard() {
  if (!keyboard_taken_) return;
  keyboard_taken_ = false;
  if (input_signalled_) signal_input(tty_fd_, false);
  input_signalled_ = false;
  keyboard_mode_.leave();
}

void LinuxPlatform::enter_composition_mode() {
  if (tty_fd_ < 0 || in_composition_) return;
  in_composition_ = true;
  catch_stop();
  g_continued = 0;
  take_keyboard();
}

void LinuxPlatform::leave_composition_mode() {
  if (!in_composition_) return;
  in_composition_ = false;
  release_keyboard();
  default_stop();
  g_stop_requested = 0;
}

void LinuxPlatform::stop_if_requested() {
  if (!g_stop_requested || !in_composition_) return;
  g_stop_requested = 0;
  flush_all();
  release_keyboard();
  // Stop as Ctrl-Z does by default; the shell's fg or bg (SIGCONT) lets raise() return.
  default_stop();
  raise(SIGTSTP);
  catch_stop();
  g_continued = 0;
  take_keyboard();  // only when brought back to the foreground
}

bool LinuxPlatform::stop_pending() { return in_composition_ && g_stop_requested; }

bool LinuxPlatform::key_pressed() {
  if (tty_fd_ < 0) return false;  // without a terminal no key can be pressed
  stop_if_requested();
  if (g_continued) {
    // Continued after a stop that was not ours (SIGSTOP): in the foreground the shell may have
    // set the terminal its own way, so the mode is set anew; in the background the terminal is
    // the shell's, and the keyboard is taken again only when the run comes back.
    g_continued = 0;
    if (in_foreground(tty_fd_)) {
      take_keyboard();
    } else if (keyboard_taken_) {
      keyboard_taken_ = false;
      if (input_signalled_) signal_input(tty_fd_, false);
      input_signalled_ = false;
      keyboard_mode_.forget();
    }
  }
  if (!keyboard_taken_) {
    // In the background no key is the run's. A shell's fg may bring a running job to the
    // foreground without a SIGCONT, so the foreground is looked at on each poll meanwhile.
    take_keyboard();
    if (!keyboard_taken_) return false;
  }
  if (input_signalled_ && !g_input_arrived) return false;
  g_input_arrived = 0;  // cleared before the poll: input after it raises the flag again
  pollfd waiting{tty_fd_, POLLIN, 0};
  if (poll(&waiting, 1, 0) <= 0 || !(waiting.revents & POLLIN)) return false;
  // Read the whole key press, so that an escape sequence does not leak into the shell.
  char keys[64];
  while (::read(tty_fd_, keys, sizeof keys) > 0) {
    pollfd more{tty_fd_, POLLIN, 0};
    if (poll(&more, 1, 10) <= 0) break;
  }
  return true;
}

int LinuxPlatform::pending_signal() { return g_signal; }

const volatile std::sig_atomic_t* LinuxPlatform::pending_flag() const {
  // Without a terminal the screen is never flushed between sentences, no stop is caught and no
  // key is polled: only a terminating signal needs the run, and it is noted in g_signal.
  return tty_fd_ < 0 ? &g_signal : nullptr;
}

void end_by_signal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the signal's default action has ended the process
}

}  // namespace mojak::platform
