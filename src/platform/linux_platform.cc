// The platform seam on Linux.
#include "platform/linux_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace mojak {

namespace {

volatile std::sig_atomic_t g_signal = 0;  // the only state a signal handler touches

extern "C" void note_signal(int signal) { g_signal = signal; }

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the run can end
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  // A closed pipe on standard output is reported by write(), not by a fatal signal.
  std::signal(SIGPIPE, SIG_IGN);
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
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

void ScreenChannel::write(std::string_view text) {
  if (write_through_) {
    write_all(fd_, text.data(), text.size());  // the screen reports nothing
    return;
  }
  pending_.append(text);
  if (pending_.size() >= (1 << 16)) flush();
}

void ScreenChannel::flush() {
  if (pending_.empty()) return;
  write_all(fd_, pending_.data(), pending_.size());
  pending_.clear();
}

LinuxPlatform::LinuxPlatform()
    : tty_fd_(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)),
      stdout_channel_(STDOUT_FILENO, isatty(STDOUT_FILENO) == 1),
      keyboard_mode_(tty_fd_) {
  if (tty_fd_ >= 0) console_channel_ = std::make_unique<ScreenChannel>(tty_fd_, false);
  install_signal_handlers();
}

LinuxPlatform::~LinuxPlatform() {
  flush_screen();
  keyboard_mode_.leave();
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
  flush_screen();
  line.clear();
  bool got_any = false;
  for (;;) {
    char c;
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR && g_signal == 0) continue;
    if (n <= 0) return got_any;
    got_any = true;
    if (c == '\n') return true;
    line.push_back(c);
  }
}

void LinuxPlatform::write_stdout(std::string_view text) {
  if (console_channel_) console_channel_->flush();  // keep the order of the calls on one screen
  stdout_channel_.write(text);
}

void LinuxPlatform::write_stdout_data(std::string_view text) { write_stdout(text); }

void LinuxPlatform::write_console(std::string_view text) {
  (console_channel_ ? *console_channel_ : stdout_channel_).write(text);
}

void LinuxPlatform::flush_screen() {
  if (console_channel_) console_channel_->flush();
  stdout_channel_.flush();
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

void LinuxPlatform::enter_composition_mode() { keyboard_mode_.enter(); }

void LinuxPlatform::leave_composition_mode() { keyboard_mode_.leave(); }

bool LinuxPlatform::key_pressed() {
  if (tty_fd_ < 0) return false;  // without a terminal no key can be pressed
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
