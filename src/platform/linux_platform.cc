// The platform seam on Linux.
#include "platform/linux_platform.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>

namespace mojak {

namespace {

// The only state a signal handler touches: the terminating signal that arrived, a stop
// asked for by Ctrl-Z during composition, and input that reached the terminal (SIGIO).
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_stop_requested = 0;
volatile std::sig_atomic_t g_input_arrived = 0;

constexpr int kTerminatingSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void note_signal(int signal) { g_signal = signal; }

extern "C" void note_stop(int) { g_stop_requested = 1; }

extern "C" void note_input(int) { g_input_arrived = 1; }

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
  for (int signal : kTerminatingSignals) {
    // A signal the program was started with ignored (nohup's hangup) stays ignored.
    struct sigaction before {};
    if (sigaction(signal, &action, &before) == 0 && before.sa_handler == SIG_IGN)
      sigaction(signal, &before, nullptr);
  }
  // A closed pipe on standard output, and an output file that reaches the size limit, are
  // reported by write(), not by a fatal signal: the run then ends with its write-failure message.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

// A write to the screen that a terminating signal interrupts is given up, so that a terminal
// whose output is held (Ctrl-S) cannot keep the run from ending; a file's writes always go on.
bool write_all(int fd, const char* data, std::size_t size, bool give_up_on_signal = false) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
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
  if (active_ || fd_ < 0) return;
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
  tcsetattr(fd_, TCSANOW, &saved_);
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

void ScreenChannel::flush() {
  if (pending_.empty()) return;
  write_all(fd_, pending_.data(), pending_.size(), true);
  pending_.clear();
}

void ScreenChannel::finish() {
  if (encoder_) encoder_->finish(pending_);
  flush();
}

bool locale_reads_utf8() {
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string saved = current ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_ALL, "") != nullptr) {
    const std::string_view codeset = nl_langinfo(CODESET);
    utf8 = codeset == "UTF-8" || codeset == "utf8";
  }
  std::setlocale(LC_ALL, saved.c_str());
  return utf8;
}

LinuxPlatform::LinuxPlatform() : tty_fd_(open_terminal()), keyboard_mode_(tty_fd_) {
  const bool utf8 = locale_reads_utf8();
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
  if (console_channel_) console_channel_->finish();
  stdout_channel_->finish();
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

bool LinuxPlatform::read_line(std::string& line) {
  flush_all();
  line.clear();
  // The terminating signals are let in only while waiting for input, so that one that comes
  // just before the wait still ends it rather than leaving the prompt waiting for ever.
  sigset_t terminating, others;
  sigemptyset(&terminating);
  for (int signal : kTerminatingSignals) sigaddset(&terminating, signal);
  sigprocmask(SIG_BLOCK, &terminating, &others);
  bool got_any = false, ended = false;
  while (!ended && g_signal == 0) {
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
  }
  sigprocmask(SIG_SETMASK, &others, nullptr);
  return got_any;
}

void LinuxPlatform::write_stdout(std::string_view text) {
  if (console_channel_) console_channel_->flush();  // keep the order of the calls on one screen
  stdout_channel_->write(text, false);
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

void LinuxPlatform::enter_composition_mode() {
  if (tty_fd_ < 0 || in_composition_) return;
  in_composition_ = true;
  catch_stop();
  keyboard_mode_.enter();
  input_signalled_ = signal_input(tty_fd_, true);
  g_input_arrived = 1;  // a key typed before is found by the first poll
}

void LinuxPlatform::leave_composition_mode() {
  if (!in_composition_) return;
  in_composition_ = false;
  if (input_signalled_) signal_input(tty_fd_, false);
  input_signalled_ = false;
  keyboard_mode_.leave();
  default_stop();
  g_stop_requested = 0;
}

void LinuxPlatform::stop_if_requested() {
  if (!g_stop_requested || !in_composition_) return;
  g_stop_requested = 0;
  flush_all();
  keyboard_mode_.leave();
  // Stop as Ctrl-Z does by default; the shell's fg (SIGCONT) lets raise() return.
  default_stop();
  raise(SIGTSTP);
  catch_stop();
  keyboard_mode_.enter();
  g_input_arrived = 1;  // look at what was typed while stopped
}

bool LinuxPlatform::key_pressed() {
  if (tty_fd_ < 0) return false;  // without a terminal no key can be pressed
  stop_if_requested();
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

}  // namespace mojak
