// The phrase picker and the continuative join.
#pragma once

#include <array>
#include <string_view>

#include "core/dictionary.h"
#include "core/text.h"

namespace mojak::core {

struct Composition;

/// One ending rule of the continuative join.
struct JoinRule {
  std::string_view ending;
  std::string_view replacement;
};

inline constexpr int kJoinRuleCount = 29;
/// The join's rules in the order they are tried: six-byte endings, then four, then two.
extern const std::array<JoinRule, kJoinRuleCount> kJoinRules;

/// pick_phrase for a category known when compiling.
template <PhraseCategory category>
void pick_prepared(Composition& c);

/// Puts a phrase of \a category into current_phrase, saving the old one as previous_phrase. A
/// phrase in cooldown, or one the filters refuse, is drawn again.
void pick_phrase(Composition& c, PhraseCategory category);

/// The number (1 to 29) of the join rule that fits \a phrase, or 0 when none does.
int join_rule_for(std::string_view phrase);

/// Turns \a phrase into its continuative form by the join rule \a row (0: none fits) and
/// appends the comma mark \a tt.
void join_in_place(PhraseBuffer& phrase, int row, std::string_view tt);

/// Turns the predicate in current_phrase into its continuative form followed by the comma mark.
void continuative_join(Composition& c);

}  // namespace mojak::core
