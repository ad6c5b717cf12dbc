// The phrase dictionary: seven categories of phrases in file order, with a cooldown counter per
// phrase that keeps recently used phrases out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mojak {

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
  std::array<std::uint8_t, kItemLimit> cooldown{};

  /// The text of item \a index.
  std::string_view item(int index) const {
    return std::string_view(text_.data() + offsets_[index], offsets_[index + 1] - offsets_[index]);
  }
  /// Stores \a text as the next item.
  void add_item(std::string_view text) {
    text_.append(text);
    offsets_.push_back(static_cast<std::uint32_t>(text_.size()));
    ++item_count;
  }

 private:
  std::string text_;                       // every phrase's bytes, one after another
  std::vector<std::uint32_t> offsets_{0};  // item i is text_[offsets_[i], offsets_[i+1])
};

inline int index_of(PhraseCategory category) { return static_cast<int>(category); }

}  // namespace mojak
