// read_phrases(): a dictionary's readings, as the faces compose ruby with them.
#include <mojak/analysis.h>

#include "analysis/phrase_reader.h"
#include "core/prepared_access.h"

namespace mojak {

Readings read_phrases(const Dictionary& dictionary, const AnalysisOptions& options) {
  const core::PreparedDictionary& prepared = core::prepared_of(dictionary);
  const Analyzer analyzer(options);
  return analysis::readings_of(analysis::read_dictionary(prepared, analyzer));
}

}  // namespace mojak
