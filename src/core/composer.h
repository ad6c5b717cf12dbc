// The composer: a prepared dictionary, and the state of one text composed from it (generator,
// cooldown counters, filter memory, phrase buffers), with the sentence template that writes
// phrase after phrase to a sink.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/cooldown.h"
#include "core/dictionary.h"
#include "core/filters.h"
#include "core/loader.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text.h"

namespace mojak::core {

/// A dictionary ready for composing: its phrases, the settings its directives made, and what
/// the filters and the join know of each phrase. It never changes, so several compositions
/// may share one.
struct PreparedDictionary {
  Dictionary dictionary;
  Settings settings;
  FilterFacts facts;
  /// No phrase or mark that composition writes holds a line feed.
  bool plain_phrases = false;
};

/// Works out the filter facts of a loaded dictionary for its comma mark.
PreparedDictionary prepare_dictionary(LoadedDictionary loaded);

/// The state of one text: everything that the seed and the draws so far decide.
struct Composition {
  Composition(const PreparedDictionary& prepared, std::uint32_t seed)
      : dictionary(prepared.dictionary), settings(prepared.settings), facts(prepared.facts) {
    random.state = seed;
  }
  Composition(const Composition&) = delete;
  Composition& operator=(const Composition&) = delete;

  const Dictionary& dictionary;
  const Settings& settings;
  const FilterFacts& facts;
  RandomGenerator random;
  CooldownCounters cooldown;
  FilterMemory filters;
  PhraseBuffer current_phrase;
  PhraseBuffer previous_phrase;
};

/// The clause count that the fraction \a f (k / 32768) gives between \a mn and \a mx; when \a mx
/// is below \a mn the count lies from mx + 1 to mn. Never below 1.
int clause_count(int mn, int mx, double f);

/// What is done after every sentence: each cooldown counter above zero drops by one, unless the
/// repetition check is off.
inline void end_sentence(Composition& c) {
  if (c.settings.rc != 0) c.cooldown.decay();
}

}  // namespace mojak::core

#include "core/picker.h"

namespace mojak::core {

namespace detail {

// The sentence template. A Sink takes each phrase as it is decided: phrase(text) for a picked or
// joined phrase, which is followed by kTextSlack readable bytes, and mark(text) for the full-stop
// mark.
template <class Sink>
void compose_clause(Composition& c, Sink& sink, bool last, bool& force_subject) {
  const Settings& s = c.settings;
  if (random_percent(c.random) > s.sh) {
    pick_prepared<PhraseCategory::Adverbial>(c);
    sink.phrase(c.current_phrase.view());
  }
  if (random_percent(c.random) > s.sc || force_subject) {
    force_subject = false;
    pick_prepared<PhraseCategory::Noun>(c);
    sink.phrase(c.current_phrase.view());
    pick_prepared<PhraseCategory::SubjectMarker>(c);
    sink.phrase(c.current_phrase.view());
  }
  if (random_percent(c.random) > s.sh) {
    pick_prepared<PhraseCategory::Adverbial>(c);
    sink.phrase(c.current_phrase.view());
  }
  if (random_percent(c.random) < s.jt) {
    pick_prepared<PhraseCategory::TransitivePredicate>(c);
  } else {
    pick_prepared<PhraseCategory::Noun>(c);
    sink.phrase(c.current_phrase.view());
    pick_prepared<PhraseCategory::NounPredicate>(c);
  }
  if (!last) {
    if (random_percent(c.random) < s.sz) {
      sink.phrase(c.current_phrase.view());
      pick_prepared<PhraseCategory::Conjunctive>(c);
      sink.phrase(c.current_phrase.view());
    } else {
      continuative_join(c);
      sink.phrase(c.current_phrase.view());
    }
  } else {
    sink.phrase(c.current_phrase.view());
    if (random_percent(c.random) < s.bm) {
      pick_prepared<PhraseCategory::SentenceEnd>(c);
      sink.phrase(c.current_phrase.view());
    }
    sink.mark(s.kt);
  }
}

}  // namespace detail

/// Composes one sentence, handing its phrases to \a sink; end_sentence() follows it.
template <class Sink>
void compose_sentence(Composition& c, Sink& sink) {
  const int count = clause_count(c.settings.mn, c.settings.mx, random_fraction(c.random));
  bool force_subject = true;
  for (int clause = 1; clause <= count; ++clause)
    detail::compose_clause(c, sink, clause == count, force_subject);
}

/// A sink that appends every phrase to a string.
struct StringSink {
  std::string& text;
  void phrase(std::string_view p) { text.append(p); }
  void mark(std::string_view m) { text.append(m); }
};

}  // namespace mojak::core
