// The phrase picker and the continuative join: picking a phrase of a category with the cooldown
// test and the filters, and turning a predicate into its continuative form.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/composition.h"
#include "core/dictionary.h"
#include "core/text.h"

namespace mojak::core {

/// One ending rule of the continuative join.
struct JoinRule {
  std::string_view ending;
  std::string_view replacement;
};

inline constexpr int kJoinRuleCount = 29;
/// The join's rules in the order they are tried: six-byte endings, then four, then two.
extern const std::array<JoinRule, kJoinRuleCount> kJoinRules;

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

/// Picks a phrase of \a category as the composition's current one and returns its text's
/// number: pick_prepared() for a category known only when running.
std::uint32_t pick_phrase(Composition& c, PhraseCategory category);

/// Turns the current phrase, a predicate or the empty phrase, into its continuative form
/// followed by the comma mark, and returns that text's number.
inline std::uint32_t continuative_join(Composition& c) {
  c.current_facts = c.current < c.facts.items.size() ? c.facts.items[c.current].joined_as_previous
                                                     : c.facts.empty_joined_as_previous;
  c.current = c.texts.joined(c.current);
  return c.current;
}

/// The number (1 to 29) of the join rule that fits \a phrase, or 0 when none does.
int join_rule_for(std::string_view phrase);

/// Turns \a phrase into its continuative form by the join rule \a row (0: none fits) and
/// appends the comma mark \a tt.
void join_in_place(PhraseBuffer& phrase, int row, std::string_view tt);

}  // namespace mojak::core
