// Counting the characters of a Shift-JIS text, and cutting a text to an exact number of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mojak::core {

/// The characters of \a text: a lead byte and a trail byte after it are one character, every
/// other byte is one (so that each counts as one character of its UTF-8 form too).
std::uint64_t character_count(std::string_view text);

/// The first \a count characters of \a text (which holds more, or exactly that many), ending
/// with the full-stop mark \a kt: when those characters do not already end with it, room is made
/// for it at the end. The text before the mark never ends with a mark (\a tt or \a kt) itself:
/// such a mark is left out and the text runs on past it. With an empty \a kt, a count too small
/// for it, or nothing but marks left to run on to, the text is simply cut.
std::string cut_text(std::string_view text, std::uint64_t count, std::string_view kt,
                     std::string_view tt);

}  // namespace mojak::core
