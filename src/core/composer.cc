// The composer's arithmetic, and a dictionary made ready for composing.
#include "core/composer.h"

#include <cstdlib>

namespace mojak::core {

PreparedDictionary prepare_dictionary(LoadedDictionary loaded) {
  PreparedDictionary prepared;
  prepared.dictionary = std::move(loaded.dictionary);
  prepared.settings = std::move(loaded.settings);
  prepared.facts = prepare_filters(prepared.dictionary, prepared.settings.tt);
  // A written phrase is an item, an item joined with a join rule's ending and the comma mark,
  // or the full-stop mark.
  prepared.plain_phrases = !prepared.dictionary.holds_line_feed() &&
                           prepared.settings.tt.find('\n') == std::string::npos &&
                           prepared.settings.kt.find('\n') == std::string::npos;
  return prepared;
}

int clause_count(int mn, int mx, double f) {
  const double v = (mx - mn + 1) * f + mn;
  const int count = std::abs(static_cast<int>(v));  // truncated toward zero
  return count < 1 ? 1 : count;
}

}  // namespace mojak::core
