// The phrase picker and the continuative join.
#pragma once

#include <array>
#include <cstdint>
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

/// Picks a phrase of \a category as the composition's current one and returns its text's
/// number; pick_prepared() (composer.h) for a category known when compiling.
std::uint32_t pick_phrase(Composition& c, PhraseCategory category);

/// The number (1 to 29) of the join rule that fits \a phrase, or 0 when none does.
int join_rule_for(std::string_view phrase);

/// Turns \a phrase into its continuative form by the join rule \a row (0: none fits) and
/// appends the comma mark \a tt.
void join_in_place(PhraseBuffer& phrase, int row, std::string_view tt);

}  // namespace mojak::core
