// Dictionary directives.
#include "dictionary/directive.h"

#include "driver/run.h"

namespace mojak {

void apply_directive(Run&, std::string_view) {}

}  // namespace mojak
