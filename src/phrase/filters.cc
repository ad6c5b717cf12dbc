// Phrase filters.
#include "phrase/filters.h"

namespace mojak {

void prepare_filters(FilterMemory&, const Dictionary&) {}

void begin_pick(FilterMemory&) {}

bool check_candidate(FilterMemory&, PhraseCategory, std::string_view, std::string_view,
                     std::string_view) {
  return true;
}

}  // namespace mojak
