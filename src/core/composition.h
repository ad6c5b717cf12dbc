// A dictionary made ready for composing, and the state of one text composed from it: the
// generator, the cooldown counters, the filter memory and the phrase written last.
#pragma once

#include <cstdint>
#include <functional>

#include "core/byte_source.h"
#include "core/cooldown.h"
#include "core/dictionary.h"
#include "core/filters.h"
#include "core/loader.h"
#include "core/phrase_texts.h"
#include "core/random.h"
#include "core/settings.h"

namespace mojak::core {

/// A dictionary ready for composing: its phrases, the settings its directives made, and what
/// the filters and the join know of each phrase. It never changes, so several compositions
/// may share one.
struct PreparedDictionary {
  Dictionary dictionary;
  Settings settings;
  FilterFacts facts;
  /// Every text that composing writes, in the dictionary's Shift-JIS (without its characters).
  PhraseTexts texts;
  /// No phrase or mark that composition writes holds a line feed.
  bool plain_phrases = false;
};

/// Works out the filter facts of a loaded dictionary for its comma mark, and its texts.
PreparedDictionary prepare_dictionary(LoadedDictionary loaded);

/// Reads the dictionary in \a source as load_dictionary() does (reading no further than its
/// seventh section's end, nor past \a head_limit before it) and prepares it: the one way every
/// program loads a dictionary.
PreparedDictionary load_and_prepare(ByteSource& source,
                                    const std::function<void(const DirectiveWarning&)>& refused,
                                    DictionaryEncoding encoding = DictionaryEncoding::automatic,
                                    std::size_t head_limit = kHeadLimit);

/// The state of one text: everything that the seed and the draws so far decide.
struct Composition {
  Composition(const PreparedDictionary& prepared, std::uint32_t seed)
      : dictionary(prepared.dictionary),
        settings(prepared.settings),
        facts(prepared.facts),
        texts(prepared.texts),
        current(prepared.texts.empty_phrase()) {
    random.state = seed;
  }
  Composition(const Composition&) = delete;
  Composition& operator=(const Composition&) = delete;

  const Dictionary& dictionary;
  const Settings& settings;
  const FilterFacts& facts;
  const PhraseTexts& texts;
  RandomGenerator random;
  CooldownCounters cooldown;
  FilterMemory filters;
  /// The text picked or joined last, by its number in texts: the empty phrase before the
  /// first pick.
  std::uint32_t current;
  /// What the checks of the next pick know of it, as the phrase before.
  PreviousFacts current_facts{};
};

}  // namespace mojak::core
