// The phrase picker and the continuative join.
#pragma once

#include <array>
#include <string_view>

#include "dictionary/dictionary.h"

namespace mojak {

struct Run;

/// One ending rule of the continuative join.
struct JoinRule {
  std::string_view ending;
  std::string_view replacement;
};

inline constexpr int kJoinRuleCount = 29;
/// The join's rules in the order they are tried: six-byte endings, then four, then two.
extern const std::array<JoinRule, kJoinRuleCount> kJoinRules;

/// Puts a phrase of \a category into the run's current_phrase, saving the old one as
/// previous_phrase. A phrase in cooldown, or one the filters refuse, is drawn again.
void pick_phrase(Run& run, PhraseCategory category);

/// The number (1 to 29) of the join rule that fits \a phrase, or 0 when none does.
int join_rule_for(std::string_view phrase);

/// Turns the predicate in current_phrase into its continuative form followed by the comma mark.
void continuative_join(Run& run);

}  // namespace mojak
