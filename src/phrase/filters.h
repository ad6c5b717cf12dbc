// Phrase filters: refuse candidates that would make an awkward sequence with the phrase just
// written, and keep the memory of recent endings that this needs.
#pragma once

#include <string_view>

#include "dictionary/dictionary.h"

namespace mojak {

/// What the filters remember across picks, and their budgets within one pick.
struct FilterMemory {};

/// Notes what the filters need to know about the loaded dictionary.
void prepare_filters(FilterMemory& memory, const Dictionary& dictionary);
/// Starts a pick: resets the per-pick budgets.
void begin_pick(FilterMemory& memory);
/// True when \a candidate of \a category may follow \a previous_phrase; \a tt is the comma mark.
bool check_candidate(FilterMemory& memory, PhraseCategory category, std::string_view candidate,
                     std::string_view previous_phrase, std::string_view tt);

}  // namespace mojak
