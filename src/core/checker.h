// The dictionary checker: what in a dictionary keeps it from loading or makes it compose other
// than it reads, worked out by reading it as the programs load it.
#pragma once

#include <string>
#include <vector>

#include "core/byte_source.h"
#include "core/word_list.h"
#include "mojak/mojak.h"

namespace mojak::core {

/// One line of a check's report: the file's line (from 1) and what, in UTF-8.
struct CheckLine {
  int line = 0;
  std::string message;
};

/// What a check finds; each list in the order of the lines.
struct DictionaryCheck {
  std::vector<CheckLine> problems;
  std::vector<CheckLine> predicates;  // every predicate and its joined form
  std::vector<CheckLine> notes;       // worth knowing, but no problem
};

/// Reads the dictionary in \a source as load_dictionary() does, in \a encoding, and reports what
/// a writer should see to (see CheckReport in the public header). A UTF-8 line that cannot be
/// converted is reported, and the check goes on past it. Each phrase that holds one of \a words
/// is reported. A file that cannot be read, is too long before its seventh section end or is
/// UTF-16 throws Error.
DictionaryCheck check_dictionary(ByteSource& source, DictionaryEncoding encoding,
                                 const ListedWords& words = {});

}  // namespace mojak::core
