// One run's state, passed along to everything that composes: settings, dictionary, generator,
// phrase buffers, filter memory and the output channels.
#pragma once

#include <string>
#include <vector>

#include "dictionary/dictionary.h"
#include "driver/output.h"
#include "driver/random.h"
#include "driver/settings.h"
#include "phrase/filters.h"
#include "phrase/text.h"
#include "platform/platform.h"

namespace mojak {

struct Run {
  explicit Run(Platform& p) : platform(p) {}

  Platform& platform;
  Settings settings;
  Dictionary dictionary;
  RandomGenerator random;
  PhraseBuffer current_phrase;
  PhraseBuffer previous_phrase;
  FilterMemory filters;
  OutputMode output_mode = OutputMode::ScreenOnly;
  /// No phrase or mark that composition writes holds a line feed, so none needs a CR.
  bool plain_phrases = false;
  FileStream output_file;
};

/// Runs the whole program; \a arguments holds the program name first. Returns the exit status.
int run_program(Platform& platform, const std::vector<std::string>& arguments);

}  // namespace mojak
