// Runs of the built programs for the tests, and checks of the text mojak writes.
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "core/encoding.h"
#include "fake_platform.h"

namespace mojak::testing {

namespace fs = std::filesystem;

void ProgramTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "mojak-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  root_ = pattern;
  // The program runs one level below root_, so the stderr file that run() puts in root_ never
  // shows up in listing().
  cwd_ = root_ / "cwd";
  fs::create_directory(cwd_);
}

void ProgramTest::TearDown() { fs::remove_all(root_); }

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// following run() starts.
void ProgramTest::put_file(const std::string& name, const std::string& bytes) {
  std::ofstream(cwd_ / name, std::ios::binary) << bytes;
}

// A missing file reads as an empty string, just like an empty one; listing() tells the two apart.
std::string ProgramTest::file(const std::string& name) {
  std::ifstream in(cwd_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> ProgramTest::listing() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(cwd_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order, so sorting lets a test compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

// Forks a child that arranges its own streams, limits and signals before exec, while the parent
// loops over three jobs: collecting output, answering prompts found in it, and reaping the child
// once the output has ended. Standard error goes to a file, so the parent has only one pipe to
// drain and a long error text cannot block the program.
Finished ProgramTest::run(const std::vector<std::string>& arguments, const ProgramSetup& setup) {
  using Input = ProgramSetup::Input;
  using Output = ProgramSetup::Output;
  Finished result;
  const fs::path err_path = root_ / "stderr";
  int pipe_fds[2];
  int input_fds[2];
  if (pipe(pipe_fds) != 0 || pipe(input_fds) != 0) {
    ADD_FAILURE() << "pipe";
    return result;
  }
  pid_t child = fork();
  if (child == 0) {
    // Its own session: no controlling terminal, so its console text goes to standard output
    // with everything else, and no key can end it.
    setsid();
    if (chdir(cwd_.c_str()) != 0) _exit(126);
    // O_CLOEXEC applies to this descriptor but not to the copy dup2 makes, so the program inherits
    // the file only as descriptor 2.
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(err, STDERR_FILENO);
    if (setup.input == Input::Closed) {
      close(STDIN_FILENO);
    } else if (setup.input == Input::Answered) {
      dup2(input_fds[0], STDIN_FILENO);
    } else {
      int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
      dup2(in, STDIN_FILENO);
    }
    if (setup.output == Output::Closed) {
      close(STDOUT_FILENO);
    } else if (setup.output == Output::File) {
      // There is no O_CREAT, so a path that does not exist ends the child with 126. When standard
      // input was closed above, this open can receive descriptor 0; O_CLOEXEC then closes it at
      // exec, and the program still starts without standard input.
      const int out = open(setup.output_file.c_str(), O_WRONLY | O_CLOEXEC);
      if (out < 0) _exit(126);
      dup2(out, STDOUT_FILENO);
    } else {
      dup2(pipe_fds[1], STDOUT_FILENO);
    }
    // The child must drop its own copies of the pipe ends. A kept write end of the input pipe
    // would hide the end of input from the program, and a kept read end of the output pipe would
    // let its writes succeed after the parent closes early.
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    close(input_fds[0]);
    close(input_fds[1]);
    if (setup.file_size_limit >= 0) {
      // The program itself must turn a write past the limit into a failed write (EFBIG)
      // instead of being stopped by SIGXFSZ.
      signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{static_cast<rlim_t>(setup.file_size_limit),
                         static_cast<rlim_t>(setup.file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Whatever the test runner was started with, the disposition is the one the test asks for.
    signal(SIGPIPE, setup.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    if (setup.locale != nullptr) setenv("LC_ALL", setup.locale, 1);
    const char* binary = setup.binary != nullptr ? setup.binary : MOJAK_BINARY;
    std::vector<char*> argv{const_cast<char*>(binary)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary, argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stream flushing that the
    // child copied from the test runner.
    _exit(127);
  }
  // While the parent held this write end, read() would never report the end of the output, and the
  // loop below would wait for its deadline.
  close(pipe_fds[1]);
  close(input_fds[0]);
  int answering = input_fds[1];
  if (setup.input != Input::Answered) {
    close(answering);
    answering = -1;
  }
  std::size_t next_answer = 0, prompt_search_from = 0;
  // A prompt held back on the program's side would leave it waiting for an answer that the
  // harness withholds: after this long the input is ended instead, and the test fails.
  auto prompt_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // A run that never ends is a failure, not a hang of the suite; the guard is far above what
  // any run here takes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  bool reading = setup.output != Output::Closed && setup.output != Output::File;
  bool exited = false;
  int wait_status = 0;
  char buffer[1 << 16];
  // Each pass waits at most 100 ms in poll or 10 ms asleep, so prompts and both deadlines are
  // still checked while the program is silent.
  while (!exited) {
    if (reading) {
      pollfd readable{pipe_fds[0], POLLIN, 0};
      if (poll(&readable, 1, 100) > 0) {
        std::size_t want = sizeof buffer;
        if (setup.output == Output::ClosedEarly)
          want = std::min(want, setup.read_before_closing - result.out.size());
        ssize_t n = read(pipe_fds[0], buffer, want);
        if (n <= 0) {
          reading = false;
        } else {
          result.out.append(buffer, static_cast<std::size_t>(n));
        }
        if (setup.output == Output::ClosedEarly && result.out.size() >= setup.read_before_closing)
          reading = false;
        if (!reading) close(pipe_fds[0]);
      }
    } else {
      usleep(10000);
    }
    // Loops because one read may bring several prompts. It leaves with input still open while a
    // prompt is awaited, and closes it after the last answer or a missed prompt, which gives the
    // program its end of input.
    while (answering >= 0) {
      if (next_answer < setup.answers.size()) {
        const ProgramSetup::Answer& answer = setup.answers[next_answer];
        const std::size_t at = result.out.find(answer.prompt, prompt_search_from);
        if (at != std::string::npos) {
          // The next search starts after this prompt, so two answers with the same prompt text
          // need it to be shown twice.
          prompt_search_from = at + answer.prompt.size();
          if (write(answering, answer.line.data(), answer.line.size()) !=
              static_cast<ssize_t>(answer.line.size()))
            ADD_FAILURE() << "could not answer";
          ++next_answer;
          prompt_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          continue;
        }
        if (std::chrono::steady_clock::now() < prompt_deadline) break;
        ADD_FAILURE() << "prompt " << next_answer + 1 << " was not shown before the answer";
      }
      close(answering);
      answering = -1;
    }
    // The child is reaped only after the output has ended, so text still in the pipe when it exits
    // is not lost. WNOHANG returns 0 while it runs.
    if (!reading) exited = waitpid(child, &wait_status, WNOHANG) == child;
    if (!exited && std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &wait_status, 0);
      ADD_FAILURE() << "the program did not end";
      exited = true;
    }
  }
  if (reading) close(pipe_fds[0]);
  // In these two modes reading was false from the start, so the loop never closed this end.
  if (setup.output == Output::Closed || setup.output == Output::File) close(pipe_fds[0]);
  if (answering >= 0) close(answering);
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.signal = WTERMSIG(wait_status);
  std::ifstream err_in(err_path, std::ios::binary);
  result.err.assign(std::istreambuf_iterator<char>(err_in), {});
  return result;
}

int count_chars(std::string_view text, std::string_view mark) {
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Stepping by whole characters keeps a match from starting at the second byte of one character
    // and running into the next.
    const std::size_t width = core::is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (text.substr(i, width) == mark) ++count;
    i += width;
  }
  return count;
}

int count_full_stops(std::string_view text) { return count_chars(text, sjis("。")); }

void expect_paragraphs(std::string_view text, int paragraphs, int sentences) {
  ASSERT_GE(text.size(), 2u);
  ASSERT_EQ(text.substr(text.size() - 2), "\n\n") << "closing text";
  // Removes only the closing line feeds; the last paragraph keeps its own pair. Two paragraphs
  // thus arrive as "A\n\nB\n\n\n\n", and the loop takes off "A\n\n" and then "B\n\n", leaving
  // nothing.
  text.remove_suffix(2);
  for (int p = 1; p <= paragraphs; ++p) {
    SCOPED_TRACE("paragraph " + std::to_string(p));
    const std::size_t end = text.find("\n\n");
    ASSERT_NE(end, std::string_view::npos);
    const std::string_view paragraph = text.substr(0, end);
    EXPECT_EQ(paragraph.find('\n'), std::string_view::npos);
    EXPECT_EQ(count_full_stops(paragraph), sentences);
    EXPECT_EQ(paragraph.substr(paragraph.size() - 2), sjis("。"));
    text.remove_prefix(end + 2);
  }
  EXPECT_EQ(text, "") << "text after the last paragraph";
}

std::string after_file_header(const std::string& file, const std::string& dictionary) {
  std::string waves;
  for (int i = 0; i < 37; ++i) waves += sjis("～");
  const std::string lead =
      crlf(waves + "\n" + sjis("　　自動作文ソフト『モジャクルン』Ver.1.60    "));
  EXPECT_EQ(file.substr(0, lead.size()), lead);
  const std::size_t time_end = file.find("\r\n", lead.size());
  if (time_end == std::string::npos) {
    ADD_FAILURE() << "no date line";
    return "";
  }
  // The date is taken from the file, since the test cannot know when the run wrote it. Its form is
  // checked on its own, as in "Thu Jan 01 00:00:00 1970", and it then goes into the expected
  // header, which is compared whole.
  const std::string time = file.substr(lead.size(), time_end - lead.size()) + "\n";
  EXPECT_TRUE(std::regex_match(
      time, std::regex("[A-Z][a-z]{2} [A-Z][a-z]{2} \\d{2} \\d{2}:\\d{2}:\\d{2} \\d{4}\n")))
      << time;
  const std::string header = file_banner(time, dictionary);
  EXPECT_EQ(file.substr(0, header.size()), header);
  return file.substr(header.size());
}

std::string from_dos(std::string_view text) {
  std::string lf;
  for (char c : text)
    if (c != '\r') lf += c;
  // Dropping every CR and adding them back must reproduce the input. "a\r\nb\n" becomes "a\nb\n"
  // and then "a\r\nb\r\n", which differs, so the bare line feed is reported.
  EXPECT_EQ(crlf(lf), text) << "every line feed stored as CR LF, and no other CR";
  return lf;
}

}  // namespace mojak::testing
