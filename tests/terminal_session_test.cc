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
using testing::utf8_from_sjis;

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
  EXPECT_EQ(console::run_program(fake, {"mojak"}), 0);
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
  /// The program with no arguments, under \a locale (LC_ALL).
  explicit Command(const std::string& locale) : Command({MOJAK_BINARY}, {"LC_ALL=" + locale}) {}
  /// Any program, with the locale variables of \a locale_variables.
  Command(std::vector<std::string> program, const std::vector<std::string>& locale_variables)
      : arguments(std::move(program)) {
    environment = locale_variables;
    environment.push_back("PATH=/usr/bin:/bin");
    environment.push_back("TERM=xterm");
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
/// job-control shell: it puts the program in a process group of its own in the foreground (or
/// in the background, bringing it to the foreground later as fg does, when asked), and reports
/// each stop and the end. It never touches the terminal's settings, so what the test sees there
/// is the program's doing.
class TerminalSession {
 public:
  struct Event {
    char kind;  // 'P' the program's pid, 'T' stopped, 'F' brought to the foreground,
                // 'E' exit status, 'S' killed by a signal
    int value;
  };
  /// Start in the foreground; or in the background, and brought to the foreground after that
  /// many milliseconds; or never.
  static constexpr int kForeground = 0;
  static constexpr int kBackgroundForEver = -1;

  TerminalSession(const Scratch& scratch, const std::string& locale,
                  const std::string& stdout_file = "")
      : TerminalSession(scratch, Command(locale), kForeground, stdout_file) {}

  TerminalSession(const Scratch& scratch, Command command, int foreground_after_ms,
                  const std::string& stdout_file = "") {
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
        if (foreground_after_ms == kForeground) {
          signal(SIGTTOU, SIG_IGN);
          tcsetpgrp(STDIN_FILENO, getpid());
          signal(SIGTTOU, SIG_DFL);
        }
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
      const auto foreground_at = std::chrono::steady_clock::now() +
                                 std::chrono::milliseconds(std::max(foreground_after_ms, 0));
      bool brought = foreground_after_ms <= 0;
      for (;;) {
        int status = 0;
        if (!brought && std::chrono::steady_clock::now() >= foreground_at) {
          brought = true;
          // fg of a job that runs: it takes the terminal, and no SIGCONT is sent.
          tcsetpgrp(STDIN_FILENO, program);
          Event foreground{'F', 0};
          (void)!::write(report[1], &foreground, sizeof foreground);
        }
        const pid_t waited = waitpid(program, &status, WUNTRACED | (brought ? 0 : WNOHANG));
        if (waited < 0) _exit(1);
        if (waited == 0) {
          usleep(10000);
          continue;
        }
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

  /// Sets the terminal as a shell does when it takes it back from a stopped job.
  void restore_settings() { EXPECT_EQ(tcsetattr(slave_, TCSANOW, &before_), 0); }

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

// Waits up to ten seconds for the run to take the keyboard.
bool reaches_composition_mode(TerminalSession& session) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!in_composition_mode(session.settings()) && std::chrono::steady_clock::now() < deadline)
    usleep(10000);
  return in_composition_mode(session.settings());
}

// A key ends the run: it exits with status 0 and leaves the terminal as it found it.
void expect_a_key_ends_the_run(TerminalSession& session) {
  session.type("x");
  const TerminalSession::Event end = session.wait_end();
  EXPECT_EQ(end.kind, 'E');
  EXPECT_EQ(end.value, 0);
  EXPECT_TRUE(same_settings(session.settings(), session.before()));
}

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
    // The key waits for the noun that would retitle the window, shown in caret form: a run that
    // a quick key ends after a sentence or two may not have drawn it yet.
    ASSERT_TRUE(session.wait_for("^[]0;mojak^G"));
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

// Ctrl-C, Ctrl-\ and every signal whose default action ends the process end the run at the
// next sentence, and then the program dies by that signal (so that a shell sees it); the file
// holds every sentence that the screen showed, whole sentences of the same run, and the
// terminal is as it was.
TEST(TerminalSession, SignalsEndTheRunWithTheFileWritten) {
  const struct {
    const char* what;
    int signal;
    std::string key;  // typed instead of sending the signal
  } cases[] = {
      {"Ctrl-C", SIGINT, "\x03"}, {"Ctrl-\\", SIGQUIT, "\x1c"},
      {"SIGTERM", SIGTERM, ""},   {"SIGHUP, a closed window", SIGHUP, ""},
      {"SIGUSR1", SIGUSR1, ""},   {"SIGUSR2", SIGUSR2, ""},
      {"SIGALRM", SIGALRM, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    Clocks clocks;
    TerminalSession session(scratch, "C.UTF-8");
    start_composing(session, true);
    if (HasFatalFailure()) return;
    if (c.key.empty()) {
      session.send(c.signal);
    } else {
      session.type(c.key);
    }
    const TerminalSession::Event end = session.wait_end();
    EXPECT_EQ(end.kind, 'S');
    EXPECT_EQ(end.value, c.signal);
    EXPECT_TRUE(same_settings(session.settings(), session.before()));

    const std::string written = composed_part(read_file(scratch.path("out.txt")));
    EXPECT_GT(sentences_in(written), 0);
    const std::string shown = after(session.screen, "出力ファイル名＝out.txt\r\n");
    int shown_sentences = 0;
    for (std::size_t at = shown.find("。"); at != std::string::npos; at = shown.find("。", at + 1))
      ++shown_sentences;
    // The screen may show less: Ctrl-C discards what the terminal still held, and a write that
    // the signal interrupts is given up. The file never lacks what was shown.
    EXPECT_GE(sentences_in(written), shown_sentences) << "the file lacks text the screen showed";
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
    int signal;  // SIGINT: the interrupt key
    bool at_output_prompt;
  } cases[] = {
      {"Ctrl-C at the dictionary prompt", SIGINT, false},
      {"SIGTERM at the output prompt", SIGTERM, true},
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
    if (c.signal == SIGINT) {
      session.type("\x03");
    } else {
      session.send(c.signal);
    }
    const TerminalSession::Event end = session.wait_end();
    EXPECT_EQ(end.kind, 'S');
    EXPECT_EQ(end.value, c.signal);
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
  expect_a_key_ends_the_run(session);

  const std::string file = read_file(scratch.path("out.txt"));
  bool matched = false;
  for (std::time_t clock : clocks.candidates()) {
    testing::FakePlatform fake = in_process_run(clock, sentences_in(composed_part(file)));
    matched |= composed_part(fake.disk["out.txt"]) == composed_part(file);
  }
  EXPECT_TRUE(matched) << "the stop changed the text";
}

// Ctrl-Z stops the run only once the file holds every sentence shown: a run that is never
// continued (kill -9 %1) loses nothing the user has seen.
TEST(TerminalSession, CtrlZWritesTheFileBeforeStopping) {
  Scratch scratch;
  TerminalSession session(scratch, "C.UTF-8");
  start_composing(session, true);
  if (HasFatalFailure()) return;
  session.type("\x1a");
  ASSERT_EQ(session.next_event().kind, 'T');
  session.drain();
  const std::string shown = after(session.screen, "出力ファイル名＝out.txt\r\n");
  int shown_sentences = 0;
  for (std::size_t at = shown.find("。"); at != std::string::npos; at = shown.find("。", at + 1))
    ++shown_sentences;
  EXPECT_GT(shown_sentences, 0);
  EXPECT_GE(sentences_in(composed_part(read_file(scratch.path("out.txt")))), shown_sentences);
}

std::vector<std::string> program_with(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), MOJAK_BINARY);
  return arguments;
}

// A job started in the background (as with &) never touches the terminal's modes, which would
// stop it (SIGTTOU), and reads no key: it composes to its paragraph count and ends.
TEST(TerminalSession, ABackgroundJobLeavesTheTerminalAlone) {
  Scratch scratch;
  TerminalSession session(
      scratch,
      Command(program_with({"-n", "-s", "3", "-i", "dict.mj1", "-o", "out.txt"}),
              {"LC_ALL=C.UTF-8"}),
      TerminalSession::kBackgroundForEver);
  const TerminalSession::Event end = session.wait_end();
  EXPECT_EQ(end.kind, 'E') << "stopped or killed: " << end.kind;
  EXPECT_EQ(end.value, 0);
  EXPECT_TRUE(same_settings(session.settings(), session.before()));
  EXPECT_EQ(sentences_in(composed_part(read_file(scratch.path("out.txt")))), 18);
}

// Brought to the foreground (fg), the background job takes the keyboard: then a key ends it.
TEST(TerminalSession, BroughtToTheForegroundAJobTakesTheKeyboard) {
  Scratch scratch;
  TerminalSession session(
      scratch, Command(program_with({"-n", "-i", "dict.mj1", "-o", "out.txt"}), {"LC_ALL=C.UTF-8"}),
      500);
  usleep(200000);
  EXPECT_TRUE(same_settings(session.settings(), session.before())) << "taken in the background";
  ASSERT_EQ(session.next_event().kind, 'F');
  ASSERT_TRUE(reaches_composition_mode(session)) << "the keyboard was not taken after fg";
  expect_a_key_ends_the_run(session);
}

// Stopped from outside (SIGSTOP), the run cannot restore the terminal, and the shell sets it its
// own way; continued, the run sets composition mode anew.
TEST(TerminalSession, ContinuedAfterSigstopTheRunTakesTheKeyboardAgain) {
  Scratch scratch;
  TerminalSession session(scratch, "C.UTF-8");
  start_composing(session, true);
  if (HasFatalFailure()) return;
  session.send(SIGSTOP);
  ASSERT_EQ(session.next_event().kind, 'T');
  session.restore_settings();
  session.continue_job();
  ASSERT_TRUE(reaches_composition_mode(session));
  expect_a_key_ends_the_run(session);
}

// A shell loop over several runs stops at Ctrl-C: the run dies by SIGINT, and the shell, seeing
// it, dies by it too instead of going on to the next run.
TEST(TerminalSession, CtrlCStopsAShellLoop) {
  Scratch scratch;
  const std::string loop = std::string("for f in 1 2 3; do '") + MOJAK_BINARY +
                           "' -n -i dict.mj1 -o out$f.txt >/dev/null; echo next $f; done";
  TerminalSession session(scratch, Command({"/bin/bash", "-c", loop}, {"LC_ALL=C.UTF-8"}),
                          TerminalSession::kForeground);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sentences_in(read_file(scratch.path("out1.txt"))) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    session.drain();
  }
  session.type("\x03");
  const TerminalSession::Event end = session.wait_end();
  EXPECT_EQ(end.kind, 'S');
  EXPECT_EQ(end.value, SIGINT);
  EXPECT_EQ(session.screen.find("next"), std::string::npos) << session.screen;
  EXPECT_FALSE(exists(scratch.path("out2.txt")));
}

// Which locale reads UTF-8 is decided for the terminal's encoding alone, and by the locale's
// name when that locale is not installed here (only C, C.UTF-8 and POSIX are).
TEST(TerminalSession, TheLocaleNameDecidesWhenTheLocaleIsMissing) {
  const struct {
    std::vector<std::string> variables;
    bool utf8;
  } cases[] = {
      {{"LANG=ja_JP.UTF-8"}, true},
      {{"LANG=C.UTF-8", "LC_TIME=en_GB.UTF-8"}, true},
      {{"LC_CTYPE=ja_JP.utf8", "LANG=C"}, true},
      {{"LANG=ja_JP.SJIS"}, false},
      {{"LC_ALL=ja_JP.eucJP", "LANG=ja_JP.UTF-8"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables.front());
    Scratch scratch;
    TerminalSession session(scratch,
                            Command({MOJAK_BINARY, "-v", "-s", "1", "-idict.mj1"}, c.variables),
                            TerminalSession::kForeground);
    const TerminalSession::Event end = session.wait_end();
    EXPECT_EQ(end.value, 0);
    EXPECT_EQ(session.screen.find(kBannerUtf8) != std::string::npos, c.utf8);
    EXPECT_EQ(session.screen.find(sjis("自動作文ソフト")) != std::string::npos, !c.utf8);
  }
}

// Under a UTF-8 locale the names the user gives are UTF-8: shown as given in the warnings, and
// recorded in the Shift-JIS file converted where every character converts (as given where
// one does not). Under the C locale a name is bytes, shown and recorded as they are.
TEST(TerminalSession, NamesAreShownAsGivenAndRecordedInShiftJis) {
  const struct {
    std::string locale;
    std::string name;      // the dictionary's name as given, without .mj1
    std::string refused;   // an argument that is refused
    std::string shown;     // the name as the warning shows it
    std::string recorded;  // the name as the file's header records it
  } cases[] = {
      {"C.UTF-8", "辞書", "-あ", "辞書.mj1", sjis("辞書.mj1")},
      {"C.UTF-8", "辞😀", "-あ", "辞😀.mj1", "辞😀.mj1"},
      {"C", sjis("辞書"), "-" + sjis("あ"), sjis("辞書") + ".mj1", sjis("辞書.mj1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Scratch scratch;
    std::ofstream(scratch.path(c.name + ".mj1"), std::ios::binary) << "/xx\r\n"
                                                                   << fixture_dictionary();
    TerminalSession session(
        scratch,
        Command(program_with({"-i" + c.name, "-oout.txt", "-s1", "-n", c.refused}),
                {"LC_ALL=" + c.locale}),
        TerminalSession::kForeground);
    const TerminalSession::Event end = session.wait_end();
    EXPECT_EQ(end.value, 0);
    const bool utf8 = c.locale != "C";
    const std::string warning =
        utf8 ? "Warning:下記オプションは無効です" : sjis("Warning:下記オプションは無効です");
    EXPECT_NE(session.screen.find(warning + "\r\n" + c.refused + "\r\n"), std::string::npos);
    EXPECT_NE(session.screen.find(warning + "(" + c.shown + ")\r\n/xx"), std::string::npos);
    const std::string file = read_file(scratch.path("out.txt"));
    EXPECT_NE(file.find(sjis("辞書ファイル名:") + c.recorded + "\r\n"), std::string::npos);
  }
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

/// Waits for \a pid to end: its raw wait status, or -1 after the time-out, when it is killed.
int wait_for_end(pid_t pid) {
  int status = 0;
  for (int waited = 0; waited < kTimeoutMs; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

/// The program with no terminal at all, as under CI: its own session, the names on a pipe.
class DetachedRun {
 public:
  enum class Stdout { File, ClosedPipe, StalledPipe, Closed };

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
      } else if (mode == Stdout::ClosedPipe || mode == Stdout::StalledPipe) {
        dup2(output[1], STDOUT_FILENO);
      } else {
        ::close(STDOUT_FILENO);
      }
      for (int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
      if (chdir(dir.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    for (int fd : {input[0], output[1]}) ::close(fd);
    if (mode == Stdout::StalledPipe) {
      stalled_ = output[0];  // held open and never read: the program's writes block
    } else {
      ::close(output[0]);  // nobody reads the pipe
    }
    const std::string names = "dict.mj1\nout.txt\n";
    EXPECT_EQ(::write(input[1], names.data(), names.size()), static_cast<ssize_t>(names.size()));
    ::close(input[1]);
  }
  ~DetachedRun() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (stalled_ >= 0) ::close(stalled_);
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
  /// Ends the run with SIGTERM; the raw wait status, or -1 when the run has not ended after the
  /// time-out (it is then killed).
  int terminate() {
    kill(pid_, SIGTERM);
    const int status = wait_for_end(pid_);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int stalled_ = -1;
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
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);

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
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// Standard output a pipe that nobody reads, and no terminal: one SIGTERM ends the run even
// though the last flush of the screen can never be taken; the file is written in full.
TEST(DetachedRun, ASignalEndsTheRunThatAStalledPipeHolds) {
  Scratch scratch;
  DetachedRun run(scratch, DetachedRun::Stdout::StalledPipe);
  ASSERT_TRUE(run.wait_for_file(scratch.path("out.txt"), 1));
  usleep(300000);  // long enough to fill the pipe and block on it
  const int status = run.terminate();
  ASSERT_NE(status, -1) << "the run did not end";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_GT(sentences_in(composed_part(read_file(scratch.path("out.txt")))), 0);
}

/// Starts the program detached (its own session) in \a scratch with \a arguments, standard
/// input from \a input and standard output into screen.txt; its pid.
pid_t start_detached(const Scratch& scratch, const std::vector<std::string>& arguments,
                     const char* input = "/dev/null") {
  Command command(program_with(arguments), {"LC_ALL=C"});
  std::vector<char*> argv = command.argv(), envp = command.envp();
  const std::string dir = scratch.dir(), screen = scratch.path("screen.txt");
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int in = ::open(input, O_RDONLY);
    dup2(in, STDIN_FILENO);
    const int out = ::open(screen.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// A dictionary that cannot be opened or read at once (a FIFO nobody writes, or one that stops
// halfway) is waited for; a signal then ends the run as itself, not as a missing or short
// dictionary.
TEST(DetachedRun, ASignalWhileTheDictionaryIsReadEndsTheRunAsItself) {
  for (bool writer : {false, true}) {
    SCOPED_TRACE(writer ? "read halfway" : "open");
    Scratch scratch;
    const std::string fifo = scratch.path("slow.mj1");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = start_detached(scratch, {"-islow.mj1", "-oout.txt", "-s1"});
    int held = -1;
    if (writer) {
      held = ::open(fifo.c_str(), O_WRONLY);  // waits for the program to open it
      const std::string part = sjis("猫\r\n@\r\n");
      ASSERT_EQ(::write(held, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    }
    usleep(200000);
    kill(pid, SIGTERM);
    const int status = wait_for_end(pid);
    if (held >= 0) ::close(held);
    ASSERT_NE(status, -1) << "the run did not end";
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    const std::string screen = read_file(scratch.path("screen.txt"));
    EXPECT_EQ(screen.find("Error"), std::string::npos) << utf8_from_sjis(screen);
    EXPECT_FALSE(exists(scratch.path("out.txt")));
  }
}

// Names read from an input that never ends a line are read only a little past their room: the
// run ends at once with the too-long message instead of reading for ever.
TEST(DetachedRun, AnEndlessNameEndsTheRunAsTooLong) {
  Scratch scratch;
  const pid_t pid = start_detached(scratch, {}, "/dev/zero");
  const int status = wait_for_end(pid);
  ASSERT_NE(status, -1) << "the run did not end";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(read_file(scratch.path("screen.txt"))
                  .ends_with(sjis("\nError:ファイル名が長すぎます(81バイトまで)") + "\a\n"));
}

// Two runs appending to one file at once interleave whole paragraphs: every line of the file is
// a banner or header line, an empty line, or one whole paragraph of six sentences.
TEST(DetachedRun, TwoRunsAppendingToOneFileKeepTheirParagraphsWhole) {
  Scratch scratch;
  const pid_t first = start_detached(scratch, {"-n", "-idict.mj1", "-oshared.txt", "-s2000"});
  const pid_t second = start_detached(scratch, {"-n", "-idict.mj1", "-oshared.txt", "-s2000"});
  ASSERT_NE(wait_for_end(first), -1);
  ASSERT_NE(wait_for_end(second), -1);
  const std::string file = read_file(scratch.path("shared.txt"));
  ASSERT_GT(file.size(), std::size_t{8} << 16) << "too short to need several blocks";
  int paragraphs = 0;
  std::size_t at = 0;
  for (std::size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = file.substr(at, end - at);
    if (line.empty() || line.starts_with("\x81\x60") || line.starts_with(sjis("　　自動作文")) ||
        line.starts_with(sjis("辞書ファイル名:")))
      continue;
    ASSERT_EQ(sentences_in(line), 6) << "a torn paragraph at byte " << at;
    ASSERT_TRUE(line.ends_with(sjis("。"))) << "a torn paragraph at byte " << at;
    ++paragraphs;
  }
  EXPECT_EQ(paragraphs, 4000);
}

}  // namespace
}  // namespace mojak::core
