// The phrase picker and the continuative join.
#pragma once

#include <array>
#include <string_view>

#include "dictionary/dictionary.h"
#include "phrase/text.h"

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

/// Works out what the picks need to know of the run's dictionary and comma mark, unless that
/// is done already, and whether a phrase written can hold a line feed. The composition loop
/// calls it once; pick_phrase on every pick.
void prepare_picks(Run& run);
/// pick_phrase for a run whose picks are prepared; neither the dictionary nor the comma mark
/// may change after prepare_picks.
template <PhraseCategory category>
void pick_prepared(Run& run);

/// Puts a phrase of \a category into the run's current_phrase, saving the old one as
/// previous_phrase. A phrase in cooldown, or one the filters refuse, is drawn again.
void pick_phrase(Run& run, PhraseCategory category);

/// The number (1 to 29) of the join rule that fits \a phrase, or 0 when none does.
int join_rule_for(std::string_view phrase);

/// Turns \a phrase into its continuative form by the join rule \a row (0: none fits) and
/// appends the comma mark \a tt.
void join_in_place(PhraseBuffer& phrase, int row, std::string_view tt);

/// Turns the predicate in current_phrase into its continuative form followed by the comma mark.
void continuative_join(Run& run);

}  // namespace mojak
