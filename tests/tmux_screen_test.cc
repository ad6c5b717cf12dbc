// Both programs run in a tmux pane, and the screen read back as tmux holds it: what the text
// of a dictionary can do to a terminal, and what --help leaves on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "fake_platform.h"

namespace mojak {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A shell word that the shell reads back as \a text.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

/// A tmux server of its own, with one pane of 80 by 24 in a scratch directory, in which a
/// shell script runs; the pane's screen is read once the script has ended.
class TmuxPane {
 public:
  TmuxPane() {
    char name[] = "/tmp/mojak-tmux-XXXXXX";
    dir_ = mkdtemp(name);
  }
  ~TmuxPane() {
    if (started_) tmux("kill-server");
    fs::remove_all(dir_);
  }

  static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }
  fs::path path(const std::string& name) const { return dir_ / name; }

  /// Runs \a script with sh in the pane, under a UTF-8 locale, and waits for its end; the pane
  /// stays as the script left it.
  bool run(const std::string& script) {
    std::ofstream(path("script.sh")) << script << "\ntouch done\nexec sleep 60\n";
    started_ = tmux("new-session -d -x 80 -y 24 -c " + quoted(dir_.string()) + " 'sh script.sh'");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started_ && !fs::exists(path("done"))) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return started_;
  }

  /// The screen's lines as tmux holds them; with \a attributes, with the escape sequences of
  /// the colours and attributes its cells have.
  std::string screen(bool attributes) {
    const std::string file = path("screen").string();
    tmux(std::string("capture-pane -p") + (attributes ? " -e" : "") + " > " + quoted(file));
    return read_file(file);
  }

 private:
  // The server starts with nothing of the tests' environment but a UTF-8 locale, so that it
  // shows what a UTF-8 terminal shows.
  bool tmux(const std::string& command) {
    std::string line = "env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 ";
    if (const char* options = std::getenv("ASAN_OPTIONS"))
      line += "ASAN_OPTIONS=" + quoted(options) + " ";
    line += "tmux -u -f /dev/null -S " + quoted(path("socket").string()) + " " + command;
    return std::system(line.c_str()) == 0;
  }

  fs::path dir_;
  bool started_ = false;
};

TEST(TmuxScreen, MojakTextShowsControlBytesWithoutObeyingThem) {
  if (!TmuxPane::available()) GTEST_SKIP() << "no tmux";
  TmuxPane pane;
  // Every sentence the same: 猫, ESC [31m (red), DEL, が, 扉を叩く, 。
  std::ofstream(pane.path("fix.mj1"), std::ios::binary) << testing::dictionary_file(
      {"/MN1", "/MX1",   "/SN1", "/SH100", "/JT100", "/BM0",     "/RC0", "猫\x1b[31m\x7f",
       "@",    "が",     "@",    "そっと", "@",      "扉を叩く", "@",    "を待つ",
       "@",    "ので、", "@",    "らしい", "@"});
  ASSERT_TRUE(pane.run(quoted(MOJAK_TEXT_BINARY) + " -i fix -p 2; echo after"));
  const std::string screen = pane.screen(true);
  // No colour or attribute at all: the escape reached the screen as the three characters it
  // is shown by, and the text after it is not red.
  EXPECT_EQ(screen.find('\x1b'), std::string::npos) << screen;
  EXPECT_TRUE(
      screen.starts_with("猫^[[31m^?が扉を叩く。\n"
                         "\n"
                         "猫^[[31m^?が扉を叩く。\n"
                         "after\n"))
      << screen;
}

TEST(TmuxScreen, MojakHelpAndVersionLeaveTheScreenAsItWas) {
  if (!TmuxPane::available()) GTEST_SKIP() << "no tmux";
  TmuxPane pane;
  ASSERT_TRUE(pane.run("echo before\n" + quoted(MOJAK_BINARY) + " --help; echo \"status $?\"\n" +
                       quoted(MOJAK_BINARY) + " --version; echo \"status $?\""));
  // Nothing erased, no banner: the usage text in UTF-8 below the line that was there.
  EXPECT_TRUE(pane.screen(false).starts_with("before\n" + testing::usage_utf8() +
                                             "status 0\n"
                                             "mojak 1.60\n"
                                             "status 0\n"))
      << pane.screen(false);
}

}  // namespace
}  // namespace mojak
