// The prepared form of a public Dictionary, for the project's own parts beside the core (the
// analysis library reads every text that composing writes, joined forms included).
#pragma once

#include "core/composition.h"

namespace mojak {
class Dictionary;
}

namespace mojak::core {

/// The prepared dictionary that \a dictionary holds, shared with it; Error moved_from when it
/// was moved from.
const PreparedDictionary& prepared_of(const mojak::Dictionary& dictionary);

}  // namespace mojak::core
