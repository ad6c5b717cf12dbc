// The picker: the draw of an item, the cooldown test, and empty categories.
#include "core/picker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/composer.h"

namespace mojak::core {
namespace {

// A composition whose dictionary has the given number of items per category, named "c<k>i<n>".
struct PickerRun {
  PreparedDictionary prepared;
  std::unique_ptr<Composition> composition;

  PickerRun(std::array<int, kCategoryCount> category_sizes, int rc, std::uint16_t seed) {
    LoadedDictionary loaded;
    Dictionary& d = loaded.dictionary;
    for (int k = 0; k < kCategoryCount; ++k) {
      d.category_first[k] = d.item_count;
      for (int n = 0; n < category_sizes[k]; ++n) {
        std::string name = "c";
        name += std::to_string(k);
        name += 'i';
        name += std::to_string(n);
        d.add_item(name);
      }
      d.category_last[k] = d.item_count - 1;
      d.category_size[k] = category_sizes[k];
      d.cooldown_span[k] = std::min(255, category_sizes[k] * rc / 10);
    }
    loaded.settings.rc = static_cast<std::int16_t>(rc);
    prepared = prepare_dictionary(std::move(loaded));
    composition = std::make_unique<Composition>(prepared, seed);
    random_seed(reference, seed);
  }
  std::string pick(PhraseCategory c) {
    before = text(composition->current);
    return text(pick_phrase(*composition, c));
  }
  std::string text(std::uint32_t id) const { return std::string(composition->texts.text(id)); }
  std::string before;  // the text that was current when the last pick began
  // Draws made since the last call (or since seeding).
  int draws() {
    for (int n = 0; n < 100000; ++n) {
      if (reference.state == composition->random.state) return n;
      random_next(reference);
    }
    return -1;
  }
  RandomGenerator reference;
};

TEST(Picker, TheDrawMapsKOntoTheCategory) {
  // Seed 1 gives k = 16838, 5758, 10113, 17515: with three items, ⌊3k/32768⌋ = 1, 0, 0, 1.
  PickerRun p({2, 3, 0, 0, 0, 0, 0}, 0, 1);
  EXPECT_EQ(p.pick(PhraseCategory::SubjectMarker), "c1i1");
  EXPECT_EQ(p.pick(PhraseCategory::SubjectMarker), "c1i0");
  EXPECT_EQ(p.before, "c1i1");
  EXPECT_EQ(p.pick(PhraseCategory::SubjectMarker), "c1i0");
  EXPECT_EQ(p.pick(PhraseCategory::SubjectMarker), "c1i1");
  EXPECT_EQ(p.draws(), 4);  // with rc 0 nothing is refused: one draw a pick
}

TEST(Picker, ARecentlyUsedItemIsRefusedByItsCooldown) {
  // One item and rc 10: its span is 1. The second pick refuses it once, lowering its counter
  // to 0, and accepts it at the next draw.
  PickerRun p({1, 0, 0, 0, 0, 0, 0}, 10, 7);
  EXPECT_EQ(p.pick(PhraseCategory::Noun), "c0i0");
  EXPECT_EQ(p.draws(), 1);
  EXPECT_EQ(p.composition->cooldown.get(0), 1);
  EXPECT_EQ(p.pick(PhraseCategory::Noun), "c0i0");
  EXPECT_EQ(p.draws(), 2);
  EXPECT_EQ(p.composition->cooldown.get(0), 1);
}

TEST(Picker, EachRefusalLowersTheCounterByOne) {
  PickerRun p({0, 0, 1, 0, 0, 0, 0}, 2, 3);
  p.composition->cooldown.set(0, 3);  // drawn four times: 3 → 2 → 1 → 0, then accepted
  EXPECT_EQ(p.pick(PhraseCategory::Adverbial), "c2i0");
  EXPECT_EQ(p.draws(), 4);
  EXPECT_EQ(p.composition->cooldown.get(0), 0);  // the span of a one-item category at rc 2
}

TEST(Picker, AnEmptyCategoryYieldsTheEmptyPhraseWithoutADraw) {
  // Empty categories in the middle and at the end never lend an item of another category.
  PickerRun p({1, 0, 1, 0, 0, 0, 0}, 2, 5);
  EXPECT_EQ(p.pick(PhraseCategory::Noun), "c0i0");
  EXPECT_EQ(p.pick(PhraseCategory::SubjectMarker), "");
  EXPECT_EQ(p.before, "c0i0");
  // The next pick sees the empty phrase before it, not the item picked before that.
  EXPECT_EQ(p.composition->current, p.composition->texts.empty_phrase());
  EXPECT_EQ(p.composition->current_facts.expressions, 0);
  EXPECT_FALSE(p.composition->current_facts.ends_with_i);
  EXPECT_EQ(p.pick(PhraseCategory::SentenceEnd), "");
  EXPECT_EQ(p.draws(), 1);
}

TEST(Picker, TheFirstPickSeesAnEmptyPreviousPhrase) {
  PickerRun p({1, 0, 0, 0, 0, 0, 0}, 0, 9);
  p.pick(PhraseCategory::Noun);
  EXPECT_EQ(p.before, "");
}

}  // namespace
}  // namespace mojak::core
