// One run of the console program, passed along to everything it does: its settings, the
// dictionary and the composition, the output channels and the platform they reach.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/output.h"
#include "core/composer.h"
#include "core/settings.h"
#include "platform/platform.h"

namespace mojak::console {

/// Room of a file-name field, its terminating zero not counted.
inline constexpr std::size_t kPathRoom = 81;

/// The composition settings, which the dictionary sets, and those of the run, which the
/// command line and the prompts set.
struct RunSettings : core::Settings {
  std::int16_t paragraph_limit = 0;  // paragraphs still to write; 0 means no limit
  std::string dictionary_path;
  std::string output_path;
  bool screen_off = false;
  bool file_off = false;
  bool dictionary_given = false;
  bool output_given = false;
};

struct Run {
  explicit Run(platform::Platform& p) : platform(p) {}

  platform::Platform& platform;
  RunSettings settings;
  std::uint16_t seed = 0;  // from the clock, at start-up
  /// The dictionary once loaded, and the text composed from it.
  std::unique_ptr<core::PreparedDictionary> prepared;
  std::unique_ptr<core::Composition> composition;
  OutputMode output_mode = OutputMode::ScreenOnly;
  /// No phrase or mark that composition writes holds a line feed, so none needs a CR.
  bool plain_phrases = false;
  FileStream output_file;
};

/// Composes one sentence into the places that the run's OutputMode names, as composition does
/// but without what it does after a sentence other than the file's sentence end; a failed
/// write to the output file ends the run.
void write_sentence(Run& run);

/// Runs the whole program; \a arguments holds the program name first. Returns the exit status.
int run_program(platform::Platform& platform, const std::vector<std::string>& arguments);

}  // namespace mojak::console
