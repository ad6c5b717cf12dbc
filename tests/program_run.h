// Runs of a built program (mojak unless a test names another) in a scratch directory, in a
// session of its own (so with no controlling terminal), with its standard streams set up as a
// test asks; and checks of the text such a run writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mojak::testing {

/// How the program's standard streams and limits are set up.
struct ProgramSetup {
  /// Answered: standard input is a pipe on which each answer is written only once standard
  /// output has shown its prompt, as a user answers what the screen asks.
  enum class Input { EndOfFile, Closed, Answered };
  /// File: standard output is opened on output_file instead of the pipe.
  enum class Output { Read, Closed, ClosedEarly, File };
  /// The program that runs; none: mojak.
  const char* binary = nullptr;
  Input input = Input::EndOfFile;
  Output output = Output::Read;
  std::size_t read_before_closing = 0;  // bytes read before an early close of the pipe
  std::string output_file{};            // Output::File
  long file_size_limit = -1;            // RLIMIT_FSIZE in bytes; -1: none
  bool sigpipe_ignored = false;         // started with SIGPIPE ignored, as some parents do
  const char* locale = nullptr;         // LC_ALL of the program; none: the tests' own
  struct Answer {
    std::string prompt;  // shown on standard output after the previous answer's prompt
    std::string line;    // then written to standard input
  };
  std::vector<Answer> answers{};  // Input::Answered; input ends after the last
};

struct Finished {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  std::string out;  // standard output as read (up to an early close)
  std::string err;
};

/// A test with a scratch directory in which the built program runs.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void put_file(const std::string& name, const std::string& bytes);
  std::string file(const std::string& name);
  /// The names in the scratch directory, sorted.
  std::vector<std::string> listing();

  /// Runs the program with \a arguments and waits for it, killing it (a test failure) if it
  /// has not ended after a generous guard time.
  Finished run(const std::vector<std::string>& arguments, const ProgramSetup& setup = {});

  std::filesystem::path root_, cwd_;
};

/// Counts the full-stop marks of a Shift-JIS text character by character.
int count_full_stops(std::string_view text);
/// Counts the characters of a Shift-JIS text equal to the two-byte \a mark.
int count_chars(std::string_view text, std::string_view mark);
/// Expects the composed text of a run that ended by its paragraph limit: \a paragraphs lines of
/// \a sentences sentences each, each followed by an empty line, then the closing line feeds.
void expect_paragraphs(std::string_view text, int paragraphs, int sentences = 6);
/// Checks the output file's banner and header, with the date the run wrote into it; returns
/// what follows them.
std::string after_file_header(const std::string& file, const std::string& dictionary);
/// \a text without its CR bytes, after checking that each of them precedes a line feed and
/// that every line feed has one.
std::string from_dos(std::string_view text);

}  // namespace mojak::testing
