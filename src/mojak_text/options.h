// mojak-text's command line: the options read into what a run needs, or the usage error that
// stops it, and the help text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mojak/mojak.h"

namespace mojak::text {

enum class Format { plain, html, json };

/// What a run is asked to write.
struct Options {
  std::string dictionary;  // as the user gave it, ".mj1" not yet added; empty: the default
  Length length = Length::paragraphs(1);
  std::optional<std::uint32_t> seed;  // none: the clock
  Encoding encoding = Encoding::utf8;
  Format format = Format::plain;
  int width = 0;  // 0: one paragraph a line
  bool indent = false;
  std::string output;  // empty: standard output
  DictionaryEncoding dictionary_encoding = DictionaryEncoding::automatic;
  std::vector<std::string> check_files;  // --check: the files named; none: the dictionary's
  bool verbose = false;                  // --check: every predicate's joined form too
};

/// The largest N that --paragraphs, --sentences, --chars and --width take.
inline constexpr std::uint64_t kMaxCount = 1000000000;

/// What the command line asks for.
struct Request {
  enum class Action { run, check, help, version, list_dictionaries, usage_error };
  Action action = Action::run;
  Options options;
  std::string error;  // usage_error: what is wrong, without the program's name
};

/// Reads the arguments of main() (getopt_long may reorder \a argv).
Request read_options(int argc, char** argv);

/// The text of --help.
std::string help_text();

}  // namespace mojak::text
