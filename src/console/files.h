// The console program's two files: naming and opening the dictionary (asking for its name unless
// given) and loading it, with the described messages; naming and opening the output file.
#pragma once

#include <memory>
#include <string>

#include "core/composition.h"
#include "platform/platform.h"

namespace mojak::console {

struct Run;

/// Settles the dictionary's name (asking for it unless given) and opens it.
std::unique_ptr<core::ByteSource> open_dictionary(Run& run);
/// Reads the dictionary from \a source, closes it, reports the number of phrases read, and
/// prepares the run's composition; a refused directive line is shown with a warning as it is
/// read, and a dictionary that cannot be loaded ends the run.
void load_dictionary(Run& run, std::unique_ptr<core::ByteSource> source);
/// Makes \a prepared the run's dictionary, with its settings, and starts the composition from
/// it with the run's seed.
void use_dictionary(Run& run, core::PreparedDictionary prepared);
/// Settles the output file's name (asking for it unless given) and opens it for appending.
void open_output(Run& run);

}  // namespace mojak::console
