// The composer: the sentence template and the paragraph, over a sink that is handed the number
// of each text to write; the one composing path of every program.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/composition.h"
#include "core/phrase_texts.h"
#include "core/picker.h"
#include "core/random.h"
#include "core/settings.h"

namespace mojak::core {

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

/// Composes one sentence, handing its texts to sink.phrase(id) one by one; then every cooldown
/// counter above zero drops by one, unless the repetition check is off.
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
  if (c.settings.rc != 0) c.cooldown.decay();
}

/// Composes one paragraph, the settings' sn sentences. After each sentence the sink is told,
/// by sink.end_sentence(paragraph_ends), and answers whether to go on: false stops the
/// paragraph there. Returns false when it was stopped.
template <class Sink>
bool compose_paragraph(Composition& c, Sink& sink) {
  const int sentences = c.settings.sn;
  for (int sentence = 1; sentence <= sentences; ++sentence) {
    compose_sentence(c, sink);
    if (!sink.end_sentence(sentence == sentences)) return false;
  }
  return true;
}

/// A sink that appends every text to a text buffer, and composes whole paragraphs.
struct BufferSink {
  TextBuffer& text;
  const PhraseTexts& texts;
  void phrase(std::uint32_t id) { text.append(texts.text(id)); }
  bool end_sentence(bool) { return true; }
};

}  // namespace mojak::core
