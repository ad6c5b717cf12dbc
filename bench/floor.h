// The floor of composing: every draw and every decision that composing a sentence makes (the
// clause count, the percent tests, each pick with its cooldown and its filters, the decay after
// the sentence), made as leanly as we know how, and nothing else: no text is copied, nothing is
// written. What it costs is what no way of writing the text can go below.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/composer.h"

namespace mojak::bench {

/// The composer's draws and decisions alone, for one dictionary and one seed. It picks what the
/// composer picks, in the same order, and leaves the generator where the composer leaves it.
class Floor {
 public:
  /// \a prepared must outlive the floor.
  Floor(const core::PreparedDictionary& prepared, std::uint32_t seed);

  /// One sentence's draws and decisions, and the decay of the cooldown counters after it.
  void sentence();
  /// FNV-1a (64 bits) over the index of every phrase picked so far, two bytes each, low first;
  /// a pick from an empty category adds nothing.
  std::uint64_t pick_hash() const { return hash_; }
  std::uint32_t generator_state() const { return state_; }

 private:
  // What a pick reads of an item, packed: the tails as the numbers that Tail compares.
  struct Item {
    std::uint64_t tail;
    std::uint64_t cleaned_tail;
    std::uint8_t expressions;
    bool begins_with_particle;
    core::PreviousFacts as_previous;
    core::PreviousFacts joined_as_previous;
  };
  struct Category {
    int first = 0;
    int size = 0;
    std::uint16_t span = 0;
    bool particles_unavoidable = false;
  };

  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 32767u);
  }
  int percent() { return (100 * next()) >> 15; }
  template <core::PhraseCategory category>
  void pick();
  void clause(bool last, bool& force_subject);
  void note(int index);

  std::vector<Item> items_;
  std::array<Category, core::kCategoryCount> categories_{};
  core::Settings settings_;
  core::PreviousFacts joined_empty_{};  // the facts of an empty phrase's joined form
  std::uint32_t state_;
  std::uint64_t hash_ = 0xcbf29ce484222325u;
  // The cooldown counters as the clock reading at which each reaches zero (see cooldown.h).
  unsigned clock_ = 0;
  std::array<std::uint16_t, core::kItemLimit> zero_at_{};
  // The filters' memory: the endings the checks compare with.
  std::array<std::uint64_t, 3> predicate_tails_{};
  std::uint64_t conjunctive_tail_ = 0;
  std::uint64_t sentence_end_tail_ = 0;
  // The phrase written last, as the next pick sees it; whether it is empty, for the join.
  core::PreviousFacts previous_{};
  int current_ = -1;
};

}  // namespace mojak::bench
