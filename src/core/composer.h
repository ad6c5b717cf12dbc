// The composer: a prepared dictionary, and the state of one text composed from it (generator,
// cooldown counters, filter memory, the phrase written last), with the picks and the sentence
// template that hands a sink the number of each text to write.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/cooldown.h"
#include "core/dictionary.h"
#include "core/filters.h"
#include "core/loader.h"
#include "core/phrase_texts.h"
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
  /// Every text that composing writes, in the dictionary's Shift-JIS.
  PhraseTexts texts;
  /// No phrase or mark that composition writes holds a line feed.
  bool plain_phrases = false;
};

/// Works out the filter facts of a loaded dictionary for its comma mark.
PreparedDictionary prepare_dictionary(LoadedDictionary loaded);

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

/// The clause count that the draw \a k (the fraction k / 32768) gives between \a mn and \a mx:
/// (mx - mn + 1) k / 32768 + mn, truncated toward zero and made positive; when \a mx is below
/// \a mn it lies from mx + 1 to mn. Never below 1.
inline int clause_count(int mn, int mx, int k) {
  // In whole numbers: the fraction's product is exact in floating point too, so truncating
  // the quotient gives the same count.
  const int count = ((mx - mn + 1) * k + mn * 32768) / 32768;
  const int positive = count < 0 ? -count : count;
  return positive < 1 ? 1 : positive;
}

/// What is done after every sentence: each cooldown counter above zero drops by one, unless the
/// repetition check is off.
inline void end_sentence(Composition& c) {
  if (c.settings.rc != 0) c.cooldown.decay();
}

}  // namespace mojak::core

#include "core/picker.h"

namespace mojak::core {

/// Picks a phrase of \a category as the current one and returns its text's number: draws an
/// item, and draws again while the item drawn is in cooldown (lowering its counter) or the
/// filters refuse it. An empty category yields the empty phrase, without a draw.
template <PhraseCategory category>
inline std::uint32_t pick_prepared(Composition& c, RandomGenerator& random) {
  constexpr int k = index_of(category);
  const Dictionary& d = c.dictionary;
  begin_pick(c.filters);
  const int size = d.category_size[k];
  if (size <= 0) {
    c.current = c.texts.empty_phrase();
    c.current_facts = {};
    return c.current;
  }
  const int first = d.category_first[k];
  const PreviousFacts before = c.current_facts;
  const bool particles_unavoidable = c.facts.particles_unavoidable[k];
  for (;;) {
    const int i = first + static_cast<int>((static_cast<long>(random_next(random)) * size) >> 15);
    if (c.cooldown.above_zero(i)) {
      c.cooldown.lower(i);
      continue;
    }
    const ItemFacts& item = c.facts.items[static_cast<std::size_t>(i)];
    if (!check_facts(c.filters, category, item.candidate, before, particles_unavoidable)) continue;
    c.cooldown.set(i, static_cast<std::uint8_t>(d.cooldown_span[k]));
    c.current = static_cast<std::uint32_t>(i);
    c.current_facts = item.as_previous;
    return c.current;
  }
}

/// pick_prepared() drawing from the composition's own generator.
template <PhraseCategory category>
inline std::uint32_t pick_prepared(Composition& c) {
  return pick_prepared<category>(c, c.random);
}

/// Turns the current phrase, a predicate or the empty phrase, into its continuative form
/// followed by the comma mark, and returns that text's number.
inline std::uint32_t continuative_join(Composition& c) {
  c.current_facts = c.current < c.facts.items.size() ? c.facts.items[c.current].joined_as_previous
                                                     : c.facts.empty_joined_as_previous;
  c.current = c.texts.joined(c.current);
  return c.current;
}

namespace detail {

// The sentence template. A Sink takes each text as it is decided, by its number in the
// composition's texts: phrase(id).
template <class Sink>
void compose_clause(Composition& c, Sink& sink, RandomGenerator& random, bool last,
                    bool& force_subject) {
  const Settings& s = c.settings;
  using C = PhraseCategory;
  if (random_percent(random) > s.sh) sink.phrase(pick_prepared<C::Adverbial>(c, random));
  if (random_percent(random) > s.sc || force_subject) {
    force_subject = false;
    sink.phrase(pick_prepared<C::Noun>(c, random));
    sink.phrase(pick_prepared<C::SubjectMarker>(c, random));
  }
  if (random_percent(random) > s.sh) sink.phrase(pick_prepared<C::Adverbial>(c, random));
  if (random_percent(random) < s.jt) {
    pick_prepared<C::TransitivePredicate>(c, random);
  } else {
    sink.phrase(pick_prepared<C::Noun>(c, random));
    pick_prepared<C::NounPredicate>(c, random);
  }
  if (!last) {
    if (random_percent(random) < s.sz) {
      sink.phrase(c.current);
      sink.phrase(pick_prepared<C::Conjunctive>(c, random));
    } else {
      sink.phrase(continuative_join(c));
    }
  } else {
    sink.phrase(c.current);
    if (random_percent(random) < s.bm) sink.phrase(pick_prepared<C::SentenceEnd>(c, random));
    sink.phrase(c.texts.full_stop());
  }
}

}  // namespace detail

/// Composes one sentence, handing its phrases to \a sink; end_sentence() follows it.
template <class Sink>
void compose_sentence(Composition& c, Sink& sink) {
  // The generator is held apart while the sentence is composed: the sink's writes are bytes,
  // which for all the compiler knows could be the generator's, and it would store and load it
  // around every one of them, on the chain of draws that every decision waits for.
  RandomGenerator random = c.random;
  const int count = clause_count(c.settings.mn, c.settings.mx, random_next(random));
  bool force_subject = true;
  for (int clause = 1; clause <= count; ++clause)
    detail::compose_clause(c, sink, random, clause == count, force_subject);
  c.random = random;
}

/// A sink that appends every text to a text buffer.
struct BufferSink {
  TextBuffer& text;
  const PhraseTexts& texts;
  void phrase(std::uint32_t id) { text.append(texts.text(id)); }
};

}  // namespace mojak::core
