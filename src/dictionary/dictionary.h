// The phrase dictionary: seven categories of phrases in file order, with a cooldown counter per
// phrase that keeps recently used phrases out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phrase/text.h"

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

/// One 8-bit cooldown counter per item. After every sentence each counter above zero is lowered
/// by one; instead of touching every item, that pass moves a clock on, and each counter is kept
/// as the clock reading at which it reaches zero. A read gives the exact value, and the pass
/// costs the same however large the dictionary.
class CooldownCounters {
 public:
  /// One counter, read and written like an 8-bit number.
  class Counter {
   public:
    Counter(CooldownCounters& counters, int index) : counters_(counters), index_(index) {}
    operator std::uint8_t() const { return counters_.get(index_); }
    Counter& operator=(std::uint8_t value) {
      counters_.set(index_, value);
      return *this;
    }

   private:
    CooldownCounters& counters_;
    int index_;
  };

  Counter operator[](int index) { return Counter(*this, index); }
  std::uint8_t operator[](int index) const { return get(index); }

  std::uint8_t get(int index) const {
    const unsigned zero_at = zero_at_[index];
    return static_cast<std::uint8_t>(zero_at > clock_ ? zero_at - clock_ : 0);
  }
  /// get(index) > 0, in one comparison.
  bool above_zero(int index) const { return zero_at_[index] > clock_; }
  void set(int index, std::uint8_t value) {
    zero_at_[index] = static_cast<std::uint16_t>(clock_ + value);
  }
  /// Lowers the counter of \a index by one; it must be above zero.
  void lower(int index) { --zero_at_[index]; }
  /// Lowers every counter above zero by one.
  void decay() {
    if (++clock_ == kRestartAt) restart_clock();
  }

 private:
  // The clock restarts from zero before a counter's zero point could leave 16 bits.
  static constexpr unsigned kRestartAt = 0xffff - 0xff;
  void restart_clock() {
    for (int i = 0; i < kItemLimit; ++i) zero_at_[i] = get(i);
    clock_ = 0;
  }

  unsigned clock_ = 0;
  std::array<std::uint16_t, kItemLimit> zero_at_{};
};

struct Dictionary {
  int item_count = 0;
  std::array<int, kCategoryCount> category_first{};
  std::array<int, kCategoryCount> category_last{};
  std::array<int, kCategoryCount> category_size{};
  std::array<int, kCategoryCount> cooldown_span{};
  CooldownCounters cooldown;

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

}  // namespace mojak
