// The kanji tables written at build time (tools/kanji-table.py): the school grade of each kanji
// taught in grades 1 to 6, and the 常用漢字, both sorted by code point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mojak::core::kanji {

/// False when the build machine lacked the kanji data: the tables are then empty.
extern const bool kBuilt;
/// Each graded kanji as code point << 3 | grade.
extern const std::uint32_t kGraded[];
extern const std::size_t kGradedCount;
extern const char32_t kJoyo[];
extern const std::size_t kJoyoCount;

}  // namespace mojak::core::kanji
