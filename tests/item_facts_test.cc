// What the picker works out once per item must be what the filters and the join would work
// out from the item's text on every draw, and the joined forms kept must be what the join
// makes; and a phrase shown in place behaves like a copy.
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

// The join of \a phrase worked out from its text.
std::string joined(std::string_view phrase, std::string_view tt) {
  PhraseBuffer buffer;
  buffer.assign(phrase);
  join_in_place(buffer, join_rule_for(phrase), tt);
  return std::string(buffer.view());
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
  const int conjunctive = index_of(PhraseCategory::Conjunctive);
  int joined_with_rule = 0;
  for (int i = 0; i < d.item_count; ++i) {
    const ItemFacts& facts = prepared->facts.items[i];
    const bool is_conjunctive =
        i >= d.category_first[conjunctive] && i <= d.category_last[conjunctive];
    ASSERT_TRUE(same(facts.candidate, candidate_facts(d.item(i), tt), is_conjunctive)) << i;
    ASSERT_TRUE(same(facts.as_previous, previous_facts(d.item(i)))) << i;
    ASSERT_EQ(facts.join_rule, join_rule_for(d.item(i))) << i;
    ASSERT_TRUE(same(facts.joined_as_previous, previous_facts(joined(d.item(i), tt)))) << i;
    if (facts.join_rule != 0) ++joined_with_rule;
  }
  EXPECT_GT(joined_with_rule, 500) << "the dictionary's predicates meet the join rules";
}

// A predicate's join hands over the joined form kept for it: that must be the text the join
// works out from the item, with the dictionary's own comma mark; and so for the empty phrase
// that an empty category of predicates gives.
TEST(ItemFacts, KeptJoinedFormsAreWhatTheJoinMakes) {
  for (const std::string& tt : {sjis("、"), sjis("ね")}) {
    SCOPED_TRACE(tt);
    const auto prepared =
        testing::prepared_dictionary("-tt\"" + tt + "\"\r\n" + large_dictionary());
    const Dictionary& d = prepared->dictionary;
    ASSERT_EQ(d.item_count, 2499);
    Composition c(*prepared, 0);
    int kept = 0;
    for (PhraseCategory k : {PhraseCategory::TransitivePredicate, PhraseCategory::NounPredicate}) {
      for (int i = d.category_first[index_of(k)]; i <= d.category_last[index_of(k)]; ++i) {
        c.current = static_cast<std::uint32_t>(i);
        const std::string_view kept_form = c.texts.text(continuative_join(c));
        ASSERT_EQ(kept_form, joined(d.item(i), tt)) << i;
        ASSERT_TRUE(same(c.current_facts, previous_facts(kept_form))) << i;
        ++kept;
      }
    }
    EXPECT_EQ(kept, 1000);
    c.current = c.texts.empty_phrase();
    const std::string_view empty_joined = c.texts.text(continuative_join(c));
    EXPECT_EQ(empty_joined, sjis("し") + tt);
    EXPECT_TRUE(same(c.current_facts, previous_facts(empty_joined)));
  }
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

TEST(PhraseBuffer, ACopyKeepsItsTextWhenTheOriginalChanges) {
  PhraseBuffer phrase;
  phrase.assign(sjis("夢を見る"));
  PhraseBuffer before = phrase;
  phrase.truncate(phrase.size() - 2);
  phrase.append(sjis("て、"));
  EXPECT_EQ(phrase.view(), sjis("夢を見て、"));
  EXPECT_EQ(before.view(), sjis("夢を見る"));

  before = phrase;
  phrase.assign("x");
  EXPECT_EQ(before.view(), sjis("夢を見て、"));
}

}  // namespace
}  // namespace mojak::core
