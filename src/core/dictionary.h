// The phrase dictionary: seven categories of phrases in file order, and the span for which a
// phrase of each category is kept out once used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace mojak::core {

enum class PhraseCategory : std::uint8_t {
  Noun = 0,
  SubjectMarker = 1,
  Adverbial = 2,
  TransitivePredicate = 3,
  NounPredicate = 4,
  Conjunctive = 5,
  SentenceEnd = 6,
};

inline constexpr int kCategoryCount = 7;
/// Storing this many phrases is an error: 2499 is the largest dictionary.
inline constexpr int kItemLimit = 2500;

struct Dictionary {
  int item_count = 0;
  std::array<int, kCategoryCount> category_first{};
  std::array<int, kCategoryCount> category_last{};
  std::array<int, kCategoryCount> category_size{};
  std::array<int, kCategoryCount> cooldown_span{};

  /// The text of item \a index, followed by at least kTextSlack readable bytes. It stays in
  /// place until the next item is added; once loading is done, for the whole run.
  std::string_view item(int index) const {
    return std::string_view(text_.data() + offsets_[index], offsets_[index + 1] - offsets_[index]);
  }
  /// True when some item holds a line feed (a dictionary file's never do).
  bool holds_line_feed() const { return text_.find('\n') != std::string::npos; }
  /// Stores \a text as the next item.
  void add_item(std::string_view text) {
    text_.resize(offsets_.back());  // the slack moves behind the new item
    text_.append(text);
    offsets_.push_back(static_cast<std::uint32_t>(text_.size()));
    text_.append(kTextSlack, '\0');
    ++item_count;
  }

 private:
  std::string text_;                       // every phrase's bytes, one after another, then slack
  std::vector<std::uint32_t> offsets_{0};  // item i is text_[offsets_[i], offsets_[i+1])
};

constexpr int index_of(PhraseCategory category) { return static_cast<int>(category); }

}  // namespace mojak::core
