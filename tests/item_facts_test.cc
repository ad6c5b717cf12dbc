// What the picker works out once per item must be what the filters and the join would work
// out from the item's text on every draw; and a phrase shown in place behaves like a copy.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/composer.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

using testing::sjis;

bool same(const CandidateFacts& a, const CandidateFacts& b, bool conjunctive) {
  return a.tail == b.tail && (!conjunctive || a.cleaned_tail == b.cleaned_tail) &&
         a.expressions == b.expressions && a.begins_with_particle == b.begins_with_particle;
}

bool same(PreviousFacts a, PreviousFacts b) {
  return a.expressions == b.expressions && a.ends_with_i == b.ends_with_i;
}

std::string large_dictionary() {
  std::ifstream in(MOJAK_LARGE_DICTIONARY, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ItemFacts, WorkedOutFromTheTextsTheyStandFor) {
  // A comma mark made of a punctuation character and a kana, so that cleaning takes both out.
  const auto prepared =
      testing::prepared_dictionary("-tt\"" + sjis("！ね") + "\"\r\n" + large_dictionary());
  const std::string& tt = prepared->settings.tt;
  ASSERT_EQ(tt, sjis("！ね"));
  const Dictionary& d = prepared->dictionary;
  ASSERT_EQ(d.item_count, 2499);
  ASSERT_EQ(prepared->facts.items.size(), 2499u);
  Composition c(*prepared, 0);
  const int conjunctive = index_of(PhraseCategory::Conjunctive);
  int joined_with_rule = 0;
  for (int i = 0; i < d.item_count; ++i) {
    const ItemFacts& facts = prepared->facts.items[i];
    const bool is_conjunctive =
        i >= d.category_first[conjunctive] && i <= d.category_last[conjunctive];
    ASSERT_TRUE(same(facts.candidate, candidate_facts(d.item(i), tt), is_conjunctive)) << i;
    ASSERT_TRUE(same(facts.as_previous, previous_facts(d.item(i)))) << i;
    ASSERT_EQ(facts.join_rule, join_rule_for(d.item(i))) << i;
    c.current_phrase.assign(d.item(i));  // no origin: the join reads the text
    continuative_join(c);
    ASSERT_TRUE(same(facts.joined_as_previous, previous_facts(c.current_phrase.view()))) << i;
    if (facts.join_rule != 0) ++joined_with_rule;
  }
  EXPECT_GT(joined_with_rule, 500) << "the dictionary's predicates meet the join rules";
}

// A picked item carries its origin, and a predicate's join then shows the joined form kept
// for it; that must be the text the join works out, and a dictionary with another comma mark
// must keep forms made with its own.
TEST(ItemFacts, KeptJoinedFormsAreWhatTheJoinMakes) {
  const auto prepared = testing::prepared_dictionary(large_dictionary());
  const Dictionary& d = prepared->dictionary;
  ASSERT_EQ(d.item_count, 2499);
  const auto join = [](Composition& c, std::string_view item, int origin) {
    if (origin == PhraseBuffer::kNoOrigin) {
      c.current_phrase.assign(item);
    } else {
      c.current_phrase.refer(item, origin);
    }
    continuative_join(c);
    return std::string(c.current_phrase.view());
  };
  Composition c(*prepared, 0);
  int kept = 0;
  for (int i = 0; i < d.item_count; ++i) {
    const std::string from_text = join(c, d.item(i), PhraseBuffer::kNoOrigin);
    ASSERT_EQ(join(c, d.item(i), i), from_text) << i;
    if (c.current_phrase.view().data() == joined_text(prepared->facts, i).data()) ++kept;
  }
  const int predicates = d.category_size[index_of(PhraseCategory::TransitivePredicate)] +
                         d.category_size[index_of(PhraseCategory::NounPredicate)];
  EXPECT_EQ(kept, predicates);

  const int first = d.category_first[index_of(PhraseCategory::TransitivePredicate)];
  const std::string plain = join(c, d.item(first), first);
  const auto other =
      testing::prepared_dictionary("-tt\"" + sjis("ね") + "\"\r\n" + large_dictionary());
  Composition with_other(*other, 0);
  EXPECT_EQ(join(with_other, d.item(first), first),
            join(with_other, d.item(first), PhraseBuffer::kNoOrigin));
  EXPECT_NE(join(with_other, d.item(first), first), plain);
}

TEST(ItemFacts, ReadTheTextAsTheFiltersDo) {
  // Bits of set_expressions: であ 0, され 1, とい 2, と言 3, でき 4, もの 5.
  struct Case {
    const char* what;
    std::string text;
    std::uint8_t expressions;
    bool particle, ends_with_i;
  } cases[] = {
      {"two expressions", sjis("ものである"), 0b100001, false, false},
      {"a particle first", sjis("までといい"), 0b000100, true, true},
      {"い as the bytes of a half-width ｢", sjis("奄｢"), 0, false, true},
      {"であ from the second byte of 奄", sjis("奄ﾅあ"), 0, false, false},
      {"empty", "", 0, false, false},
  };
  for (const Case& c : cases) {
    const CandidateFacts candidate = candidate_facts(c.text, sjis("、"));
    EXPECT_EQ(candidate.expressions, c.expressions) << c.what;
    EXPECT_EQ(candidate.begins_with_particle, c.particle) << c.what;
    EXPECT_EQ(previous_facts(c.text).expressions, c.expressions) << c.what;
    EXPECT_EQ(previous_facts(c.text).ends_with_i, c.ends_with_i) << c.what;
  }
  EXPECT_EQ(candidate_facts(sjis("「ので」、"), sjis("、")).cleaned_tail, sjis("ので"));
  EXPECT_EQ(candidate_facts(sjis("「ので」、"), sjis("、")).tail, sjis("」、"));
}

TEST(PhraseBuffer, AShownPhraseIsCopiedInBeforeItChanges) {
  const std::string item = sjis("夢を見る");
  PhraseBuffer phrase;
  phrase.refer(item, 7);
  EXPECT_EQ(phrase.view().data(), item.data());
  EXPECT_EQ(phrase.origin(), 7);

  PhraseBuffer before;
  before.assign_from(phrase);  // shows the same text
  phrase.truncate(phrase.size() - 2);
  phrase.append(sjis("て、"));
  EXPECT_EQ(phrase.view(), sjis("夢を見て、"));
  EXPECT_EQ(phrase.origin(), PhraseBuffer::kNoOrigin);
  EXPECT_EQ(item, sjis("夢を見る")) << "the item itself never changes";
  EXPECT_EQ(before.view(), sjis("夢を見る"));
  EXPECT_EQ(before.origin(), 7);

  PhraseBuffer copy = phrase;  // an owned text is copied, not shared
  phrase.assign("x");
  EXPECT_EQ(copy.view(), sjis("夢を見て、"));
  EXPECT_NE(copy.view().data(), phrase.view().data());
}

}  // namespace
}  // namespace mojak::core
