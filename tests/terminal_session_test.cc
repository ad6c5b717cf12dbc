// Whole runs of the built program: in a pseudo-terminal of its own (the screen it shows, keys,
// Ctrl-C, Ctrl-Z and fg, the terminal settings it leaves) and with no terminal at all. Each
// run's text is checked against the same run made in process with the same clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/run.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

constexpr int kTimeoutMs = 20000;

// Every category has two phrases; one noun holds a sequence that would retitle the window.
std::string fixture_dictionary() {
  return testing::dictionary_file({
      "' 端末で試す小さな辞書",
      "猫",
      "\x1b]0;mojak\x07",
      "@",
      "は",
      "が",
      "@",
      "静かに",
      "毎朝",
      "@",
      "本を読む",
      "歌を歌う",
      "@",
      "雨だ",
      "春だ",
      "@",
      "ので",
      "けれども",
      "@",
      "らしい",
      "そうだ",
      "@",
  });
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string utf8_from_sjis(const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  std::string in = bytes, out(bytes.size() * 3 + 4, '\0');
  char* from = in.data();
  char* to = out.data();
  std::size_t from_left = in.size(), to_left = out.size();
  const std::size_t result = iconv(cd, &from, &from_left, &to, &to_left);
  iconv_close(cd);
  EXPECT_NE(result, static_cast<std::size_t>(-1));
  out.resize(out.size() - to_left);
  return out;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
    text.replace(at, from.size(), to), at += to.size();
  return text;
}

// What a terminal is sent for composed Shift-JIS text: the fixture's two control bytes in caret
// form, the characters in UTF-8 when the locale reads it, and each line feed as CR LF (the
// terminal's own output processing).
std::string as_shown(const std::string& sjis_text, bool utf8) {
  std::string text = replace_all(replace_all(sjis_text, "\x1b", "^["), "\x07", "^G");
  if (utf8) text = utf8_from_sjis(text);
  return replace_all(text, "\n", "\r\n");
}

std::string after(const std::string& text, const std::string& mark) {
  const std::size_t at = text.find(mark);
  return at == std::string::npos ? std::string() : text.substr(at + mark.size());
}

// The composed text of an output file: everything after the banner and the header's empty line.
std::string composed_part(const std::string& file) { return after(file, "\r\n\r\n"); }

int sentences_in(const std::string& text) {
  int count = 0;
  const std::string mark = sjis("。");
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
    ++count;
  return count;
}

/// The fixture's run in process: both names typed at the prompts, the key found at the given
/// poll.
testing::FakePlatform in_process_run(std::time_t clock, int key_at_poll) {
  testing::FakePlatform fake;
  fake.clock = clock;
  fake.typed = "dict.mj1\nout.txt\n";
  fake.disk["dict.mj1"] = fixture_dictionary();
  fake.key_at_poll = std::max(key_at_poll, 1);  // a run that never ends would hang the test
  EXPECT_EQ(run_program(fake, {"mojak"}), 0);
  return fake;
}

/// A scratch directory holding the fixture dictionary.
class Scratch {
 public:
  Scratch() {
    char name[] = "/tmp/mojak-terminal-XXXXXX";
    dir_ = mkdtemp(name);
    std::ofstream(path("dict.mj1"), std::ios::binary) << fixture_dictionary();
  }
  ~Scratch() { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

/// Arguments and environment laid out before fork, so that the child only calls exec.
struct Command {
  explicit Command(const std::string& locale) {
    arguments = {MOJAK_BINARY};
    environment = {"LC_ALL=" + locale, "PATH=/usr/bin:/bin", "TERM=xterm"};
    if (const char* options = std::getenv("ASAN_OPTIONS"))
      environment.push_back(std::string("ASAN_OPTIONS=") + options);
  }
  std::vector<char*> argv() { return pointers(arguments); }
  std::vector<char*> envp() { return pointers(environment); }
  static std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
  }
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
};

/// The program run as a job in a pseudo-terminal. The child on the terminal's side is a small
/// job-control shell: it puts the program in a process group of its own in the foreground,
/// and reports each stop and the end. It never touches the terminal's settings, so what the
/// test sees there is the program's doing.
class TerminalSession {
 public:
  struct Event {
    char kind;  // 'P' the program's pid, 'T' stopped, 'E' exit status, 'S' killed by a signal
    int value;
  };

  TerminalSession(const Scratch& scratch, const std::string& locale,
                  const std::string& stdout_file = "") {
    Command command(locale);
    std::vector<char*> argv = command.argv(), envp = command.envp();
    const std::string dir = scratch.dir();
    const std::string redirect = stdout_file.empty() ? "" : scratch.path(stdout_file);
    int report[2];
    EXPECT_EQ(pipe(report), 0);
    winsize size{24, 80, 0, 0};
    shell_ = forkpty(&master_, nullptr, nullptr, &size);
    if (shell_ == 0) {
      ::close(report[0]);
      const pid_t program = fork();
      if (program == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        if (chdir(dir.c_str()) != 0) _exit(126);
        if (!redirect.empty()) {
          int fd = ::open(redirect.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
          dup2(fd, STDOUT_FILENO);
          ::close(fd);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
      }
      setpgid(program, program);
      Event started{'P', program};
      (void)!::write(report[1], &started, sizeof started);
      for (;;) {
        int status = 0;
        if (waitpid(program, &status, WUNTRACED) < 0) _exit(1);
        Event event{'T', 0};
        if (WIFEXITED(status)) event = {'E', WEXITSTATUS(status)};
        if (WIFSIGNALED(status)) event = {'S', WTERMSIG(status)};
        (void)!::write(report[1], &event, sizeof event);
        if (event.kind != 'T') _exit(0);
      }
    }
    ::close(report[1]);
    report_ = report[0];
    // Held open so that the terminal, its settings and its unread input outlive the program.
    slave_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    before_ = settings();
    Event started = next_event();
    EXPECT_EQ(started.kind, 'P');
    program_ = started.value;
  }

  ~TerminalSession() {
    if (!ended_ && program_ > 0) kill(program_, SIGKILL);
    waitpid(shell_, nullptr, 0);
    ::close(master_);
    ::close(slave_);
    ::close(report_);
  }

  /// Reads the screen until \a text shows after position \a from; false on the time-out.
  bool wait_for(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (screen.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      read_screen(50);
    }
    return true;
  }

  void type(const std::string& keys) {
    EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  void send(int signal) { kill(program_, signal); }
  void continue_job() { kill(-program_, SIGCONT); }

  /// The next report of the job-control shell, reading the screen meanwhile.
  Event next_event() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd fds[2] = {{report_, POLLIN, 0}, {master_, POLLIN, 0}};
      if (poll(fds, 2, 50) <= 0) continue;
      if (fds[1].revents & POLLIN) read_screen(0);
      if (fds[0].revents & POLLIN) {
        Event event{};
        if (::read(report_, &event, sizeof event) != sizeof event) break;
        if (event.kind == 'E' || event.kind == 'S') ended_ = true;
        return event;
      }
    }
    ADD_FAILURE() << "no report from the job";
    return {'?', 0};
  }

  /// Waits for the end of the program, then reads what is left of the screen.
  Event wait_end() {
    Event event = next_event();
    drain();
    return event;
  }
  /// Reads the screen until nothing more comes for a tenth of a second, or the time-out.
  void drain() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    while (read_screen(100) && std::chrono::steady_clock::now() < deadline) {
    }
  }

  termios settings() const {
    termios now{};
    EXPECT_EQ(tcgetattr(slave_, &now), 0);
    return now;
  }
  const termios& before() const { return before_; }
  int unread_input() const {
    int count = -1;
    ioctl(slave_, FIONREAD, &count);
    return count;
  }

  std::string screen;  // every byte the terminal was sent

 private:
  bool read_screen(int wait_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, wait_ms) <= 0) return false;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1, slave_ = -1, report_ = -1;
  pid_t shell_ = -1, program_ = -1;
  bool ended_ = false;
  termios before_{};
};

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

bool in_composition_mode(const termios& t) { return (t.c_lflag & (ICANON | ECHO)) == 0; }

const std::string kBannerUtf8 = "自動作文ソフト『モジャクルン』Ver.1.60";

/// Answers both prompts as they show and waits until composed text is on the screen.
void start_composing(TerminalSession& session, bool utf8) {
  ASSERT_TRUE(session.wait_for(utf8 ? "辞書ファイル名＝" : sjis("辞書ファイル名＝")));
  session.type("dict.mj1\r");
  ASSERT_TRUE(session.wait_for(utf8 ? "出力ファイル名＝" : sjis("出力ファイル名＝")));
  session.type("out.txt\r");
  ASSERT_TRUE(session.wait_for(utf8 ? "。" : sjis("。")));
}

/// The clocks the program may have seeded itself with: from before its start to now.
struct Clocks {
  std::time_t first = std::time(nullptr);
  std::vector<std::time_t> candidates() const {
    std::vector<std::time_t> all;
    for (std::time_t t = first; t <= std::time(nullptr); ++t) all.push_back(t);
    return all;
  }
};

// A key ends the run: exit status 0, the key neither echoed nor left for the shell, the
// terminal as it was, and the screen the same run's text in UTF-8.
TEST(TerminalSession, KeyEndsTheRunWithTheTerminalAsItWas) {
  const struct {
    const char* what;
    std::string key;
  } keys[] = {
      {"a letter", "x"},
      {"an arrow key, whose escape sequence is read with it", "\x1b[A"},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.what);
    Scratch scratch;
    Clocks clocks;
    TerminalSession session(scratch, "C.UTF-8");
    start_composing(session, true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(in_composition_mode(session.settings()));
    session.type(key.key);
    const TerminalSession::Event end = session.wait_end();
    EXPECT_EQ(end.kind, 'E');
    EXPECT_EQ(end.value, 0);
    EXPECT_TRUE(same_settings(session.settings(), session.before()));
    EXPECT_EQ(session.unread_input(), 0);

    EXPECT_EQ(session.screen.find("\x1b[2J"), 0u) << "the erase sequence comes first, as it is";
    EXPECT_NE(session.screen.find(kBannerUtf8), std::string::npos);
    EXPECT_EQ(session.screen.find("\x1b]0;"), std::string::npos) << "a phrase drove the terminal";
    const std::string file = read_file(scratch.path("out.txt"));
    EXPECT_NE(file.find("\x1b]0;mojak\x07"), std::string::npos) << "the file keeps the bytes";

    const std::string shown = after(session.screen, "出力ファイル名＝out.txt\r\n");
    const int sentences = sentences_in(composed_part(file));
    bool matched = false;
    for (std::time_t clock : clocks.candidates()) {
      testing::FakePlatform fake = in_process_run(clock, sentences);
      if (composed_part(fake.disk["out.txt"]) != composed_part(file)) continue;
      matched = true;
      EXPECT_EQ(shown, as_shown(after(fake.screen, sjis("出力ファイル名＝")), true));
    }
    EXPECT_TRUE(matched) << "the file is no run of the fixture with the clock of its start";
  }
}

// Ctrl-C and the terminating signals end the run at the next sentence with 128 + the signal;
// the file holds whole sentences of the same run, and the terminal is as it was.
TEST(TerminalSession, SignalsEndTheRunWithTheFileWritten) {
  const struct {
    const char* what;
    int signal;  // 0: the interrupt key
    int status;
  } cases[] = {
      {"Ctrl-C", 0, 130},
      {"SIGTERM", SIGTERM, 143},
      {"SIGHUP, a closed window", SIGHUP, 129},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    Clocks clocks;
    TerminalSession session(scratch, "C.UTF-8");
    start_composing(session, true);
    if (HasFatalFailure()) return;
    if (c.signal == 0) {
      session.type("\x03");
    } else {
      session.send(c.signal);
    }
    const TerminalSession::Event end = session.wait_end();
    EXPECT_EQ(end.kind, 'E');
    EXPECT_EQ(end.value, c.status);
    EXPECT_TRUE(same_settings(session.settings(), session.before()));

    const std::string written = composed_part(read_file(scratch.path("out.txt")));
    EXPECT_GT(sentences_in(written), 0);
    bool matched = false;
    for (std::time_t clock : clocks.candidates()) {
      testing::FakePlatform fake = in_process_run(clock, sentences_in(written) + 1);
      matched |= composed_part(fake.disk["out.txt"]).starts_with(written);
    }
    EXPECT_TRUE(matched) << "the file is no prefix of the same run's text";
  }
}

// At a prompt the terminal is still the shell's: a signal ends the run there, before any file
// is created.
TEST(TerminalSession, SignalAtAPromptEndsTheRun) {
  const struct {
    const char* what;
    int signal;  // 0: the interrupt key
    bool at_output_prompt;
    int status;
  } cases[] = {
      {"Ctrl-C at the dictionary prompt", 0, false, 130},
      {"SIGTERM at the output prompt", SIGTERM, true, 143},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    TerminalSession session(scratch, "C.UTF-8");
    ASSERT_TRUE(session.wait_for("辞書ファイル名＝"));
    if (c.at_output_prompt) {
      session.type("dict.mj1\r");
      ASSERT_TRUE(session.wait_for("出力ファイル名＝"));
    }
    if (c.signal == 0) {
      session.type("\x03");
    } else {
      session.send(c.signal);
    }
    const TerminalSession::Event end = session.wait_end();
    EXPECT_EQ(end.kind, 'E');
    EXPECT_EQ(end.value, c.status);
    EXPECT_TRUE(same_settings(session.settings(), session.before()));
    EXPECT_FALSE(exists(scratch.path("out.txt")));
  }
}

// Ctrl-Z stops the run with the terminal as it was; fg brings back composition mode and the
// text goes on where it stopped.
TEST(TerminalSession, CtrlZStopsWithTheTerminalRestoredAndFgResumes) {
  Scratch scratch;
  Clocks clocks;
  TerminalSession session(scratch, "C.UTF-8");
  start_composing(session, true);
  if (HasFatalFailure()) return;
  session.type("\x1a");
  const TerminalSession::Event stop = session.next_event();
  ASSERT_EQ(stop.kind, 'T');
  EXPECT_TRUE(same_settings(session.settings(), session.before()));

  session.drain();
  const std::size_t stopped_at = session.screen.size();
  session.continue_job();  // what the shell's fg does for a job that holds the terminal
  ASSERT_TRUE(session.wait_for("。", stopped_at));
  ASSERT_TRUE(in_composition_mode(session.settings()));
  session.type("x");
  const TerminalSession::Event end = session.wait_end();
  EXPECT_EQ(end.kind, 'E');
  EXPECT_EQ(end.value, 0);
  EXPECT_TRUE(same_settings(session.settings(), session.before()));

  const std::string file = read_file(scratch.path("out.txt"));
  bool matched = false;
  for (std::time_t clock : clocks.candidates()) {
    testing::FakePlatform fake = in_process_run(clock, sentences_in(composed_part(file)));
    matched |= composed_part(fake.disk["out.txt"]) == composed_part(file);
  }
  EXPECT_TRUE(matched) << "the stop changed the text";
}

// Under the C locale the terminal gets the Shift-JIS bytes themselves, the controls of phrases
// still in caret form.
TEST(TerminalSession, CLocaleShowsShiftJisUnchanged) {
  Scratch scratch;
  Clocks clocks;
  TerminalSession session(scratch, "C");
  start_composing(session, false);
  if (HasFatalFailure()) return;
  session.type("x");
  const TerminalSession::Event end = session.wait_end();
  EXPECT_EQ(end.value, 0);
  EXPECT_NE(session.screen.find(as_shown(testing::screen_banner(), false)), std::string::npos);

  const std::string file = read_file(scratch.path("out.txt"));
  const std::string shown = after(session.screen, sjis("出力ファイル名＝") + "out.txt\r\n");
  bool matched = false;
  for (std::time_t clock : clocks.candidates()) {
    testing::FakePlatform fake = in_process_run(clock, sentences_in(composed_part(file)));
    if (composed_part(fake.disk["out.txt"]) != composed_part(file)) continue;
    matched = true;
    EXPECT_EQ(shown, as_shown(after(fake.screen, sjis("出力ファイル名＝")), false));
  }
  EXPECT_TRUE(matched);
}

// Standard output redirected to a file keeps every byte, while the console, still the
// terminal, shows the phrases converted.
TEST(TerminalSession, RedirectedStandardOutputKeepsTheBytes) {
  Scratch scratch;
  Clocks clocks;
  TerminalSession session(scratch, "C.UTF-8", "screen.txt");
  session.type("dict.mj1\rout.txt\r");  // the prompts went to the file
  ASSERT_TRUE(session.wait_for("。"));
  session.type("x");
  const TerminalSession::Event end = session.wait_end();
  EXPECT_EQ(end.value, 0);

  const std::string file = read_file(scratch.path("out.txt"));
  bool matched = false;
  for (std::time_t clock : clocks.candidates()) {
    testing::FakePlatform fake = in_process_run(clock, sentences_in(composed_part(file)));
    if (composed_part(fake.disk["out.txt"]) != composed_part(file)) continue;
    matched = true;
    EXPECT_EQ(read_file(scratch.path("screen.txt")), fake.out);
    EXPECT_EQ(session.screen, "dict.mj1\r\nout.txt\r\n" + as_shown(fake.console, true));
  }
  EXPECT_TRUE(matched);
}

/// The program with no terminal at all, as under CI: its own session, the names on a pipe.
class DetachedRun {
 public:
  enum class Stdout { File, ClosedPipe, Closed };

  DetachedRun(const Scratch& scratch, Stdout mode, bool hangup_ignored = false) {
    Command command("C.UTF-8");
    std::vector<char*> argv = command.argv(), envp = command.envp();
    const std::string dir = scratch.dir(), screen = scratch.path("screen.txt");
    int input[2], output[2];
    EXPECT_EQ(pipe(input), 0);
    EXPECT_EQ(pipe(output), 0);
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      if (hangup_ignored) signal(SIGHUP, SIG_IGN);  // as nohup starts a program
      dup2(input[0], STDIN_FILENO);
      if (mode == Stdout::File) {
        int fd = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
        ::close(fd);
      } else if (mode == Stdout::ClosedPipe) {
        dup2(output[1], STDOUT_FILENO);
      } else {
        ::close(STDOUT_FILENO);
      }
      for (int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
      if (chdir(dir.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    for (int fd : {input[0], output[0], output[1]}) ::close(fd);  // nobody reads the pipe
    const std::string names = "dict.mj1\nout.txt\n";
    EXPECT_EQ(::write(input[1], names.data(), names.size()), static_cast<ssize_t>(names.size()));
    ::close(input[1]);
  }
  ~DetachedRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  /// Waits until \a path holds at least \a size bytes.
  bool wait_for_file(const std::string& path, off_t size) {
    for (int waited = 0; waited < kTimeoutMs; waited += 10) {
      struct stat info {};
      if (stat(path.c_str(), &info) == 0 && info.st_size >= size) return true;
      usleep(10000);
    }
    return false;
  }
  void send(int signal) { kill(pid_, signal); }
  /// Ends the run with SIGTERM; the raw wait status.
  int terminate() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
};

// Without a terminal the console is standard output. A broken or closed standard output costs
// only the screen's text: the run goes on, and the output file gets everything.
TEST(DetachedRun, StandardOutputRedirectedBrokenOrClosed) {
  const struct {
    const char* what;
    DetachedRun::Stdout mode;
  } cases[] = {
      {"redirected to a file", DetachedRun::Stdout::File},
      {"a pipe nobody reads", DetachedRun::Stdout::ClosedPipe},
      {"closed", DetachedRun::Stdout::Closed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    Clocks clocks;
    DetachedRun run(scratch, c.mode);
    // The file is written in blocks of 64 KiB; two of them show the run went on composing.
    ASSERT_TRUE(run.wait_for_file(scratch.path("out.txt"), 2 << 16));
    const int status = run.terminate();
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 143);

    const std::string file = read_file(scratch.path("out.txt"));
    std::string waves;
    for (int i = 0; i < 37; ++i) waves += "\x81\x60";  // ～
    EXPECT_TRUE(file.starts_with(waves + "\r\n")) << "the file starts with its own banner";
    const std::string written = composed_part(file);
    bool matched = false;
    for (std::time_t clock : clocks.candidates()) {
      testing::FakePlatform fake = in_process_run(clock, sentences_in(written) + 1);
      if (!composed_part(fake.disk["out.txt"]).starts_with(written)) continue;
      matched = true;
      if (c.mode == DetachedRun::Stdout::File) {
        const std::string screen = read_file(scratch.path("screen.txt"));
        EXPECT_GT(sentences_in(screen), 0);
        EXPECT_TRUE(fake.screen.starts_with(screen)) << "the redirected bytes were changed";
      }
    }
    EXPECT_TRUE(matched) << "the file is no prefix of the same run's text";
  }
}

// A run started with the hangup ignored, as under nohup, outlives its terminal.
TEST(DetachedRun, HangupIgnoredAtStartStaysIgnored) {
  Scratch scratch;
  DetachedRun run(scratch, DetachedRun::Stdout::File, true);
  ASSERT_TRUE(run.wait_for_file(scratch.path("out.txt"), 1 << 16));
  run.send(SIGHUP);
  EXPECT_TRUE(run.wait_for_file(scratch.path("out.txt"), 4 << 16)) << "the hangup ended the run";
  const int status = run.terminate();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
}

}  // namespace
}  // namespace mojak::core
