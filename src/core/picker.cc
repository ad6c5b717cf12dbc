// The phrase picker and the continuative join.
#include "core/picker.h"

#include "core/composer.h"
#include "core/filters.h"

namespace mojak::core {

const std::array<JoinRule, kJoinRuleCount> kJoinRules = {{
    // Six-byte endings.
    {"\x82\xb5\x82\xc8\x82\xa2", "\x82\xb9\x82\xb8"},          // しない → せず
    {"\x82\xcd\x82\xc8\x82\xa2", "\x82\xcd\x82\xc8\x82\xad"},  // はない → はなく
    {"\x82\xaa\x82\xc8\x82\xa2", "\x82\xaa\x82\xc8\x82\xad"},  // がない → がなく
    {"\x82\xc9\x82\xc8\x82\xa2", "\x82\xc9\x82\xc8\x82\xad"},  // にない → になく
    {"\x82\xc4\x82\xa2\x82\xe9", "\x82\xc4\x82\xa8\x82\xe8"},  // ている → ており
    {"\x82\xc5\x82\xa2\x82\xe9", "\x82\xc5\x82\xa8\x82\xe8"},  // でいる → でおり
    // Four-byte endings.
    {"\x82\xb7\x82\xe9", "\x82\xb5"},          // する → し
    {"\x82\xb8\x82\xe9", "\x82\xb6"},          // ずる → じ
    {"\x82\xa0\x82\xe9", "\x82\xa0\x82\xe8"},  // ある → あり
    {"\x82\xa6\x82\xe9", "\x82\xa6"},          // える → え
    {"\x82\xb0\x82\xe9", "\x82\xb0"},          // げる → げ
    {"\x82\xba\x82\xe9", "\x82\xba"},          // ぜる → ぜ
    {"\x82\xdf\x82\xe9", "\x82\xdf"},          // める → め
    {"\x82\xea\x82\xe9", "\x82\xea"},          // れる → れ
    {"\x8c\xbe\x82\xa4", "\x8c\xbe\x82\xa2"},  // 言う → 言い
    {"\x82\xa2\x82\xa4", "\x82\xa2\x82\xa2"},  // いう → いい
    {"\x93\xfc\x82\xe9", "\x93\xfc\x82\xe8"},  // 入る → 入り
    {"\x8c\xa9\x82\xe9", "\x8c\xa9\x82\xc4"},  // 見る → 見て
    {"\x8f\x6f\x82\xe9", "\x8f\x6f\x82\xc4"},  // 出る → 出て
    {"\x93\xbe\x82\xe9", "\x93\xbe\x82\xc4"},  // 得る → 得て
    {"\x82\xb5\x82\xa2", "\x82\xb5\x82\xad"},  // しい → しく
    {"\x82\xa0\x82\xa4", "\x82\xa0\x82\xa2"},  // あう → あい
    {"\x8d\x87\x82\xa4", "\x8d\x87\x82\xa2"},  // 合う → 合い
    // Two-byte endings.
    {"\x82\xbe", "\x82\xc5"},  // だ → で
    {"\x82\xad", "\x82\xab"},  // く → き
    {"\x82\xc2", "\x82\xbf"},  // つ → ち
    {"\x82\xde", "\x82\xdd"},  // む → み
    {"\x82\xae", "\x82\xac"},  // ぐ → ぎ
    {"\x82\xd4", "\x82\xd1"},  // ぶ → び
}};

namespace {

constexpr std::string_view kNoRuleSuffix = "\x82\xb5";  // し

// What current_phrase holds, noted on it: item i as stored is origin i, item i in its joined
// form origin kJoinedOrigin + i.
constexpr int kJoinedOrigin = kItemLimit;

bool is_item_origin(const FilterFacts& facts, int origin) {
  return origin >= 0 && static_cast<std::size_t>(origin) < facts.items.size();
}

// The facts of the phrase before a pick: looked up for an item, worked out for any other text.
PreviousFacts facts_before(const FilterFacts& facts, const PhraseBuffer& phrase) {
  const int origin = phrase.origin();
  if (is_item_origin(facts, origin)) return facts.items[origin].as_previous;
  if (is_item_origin(facts, origin - kJoinedOrigin))
    return facts.items[origin - kJoinedOrigin].joined_as_previous;
  return previous_facts(phrase.view());
}

}  // namespace

template <PhraseCategory category>
void pick_prepared(Composition& c) {
  const Dictionary& d = c.dictionary;
  begin_pick(c.filters);
  c.previous_phrase.assign_from(c.current_phrase);
  constexpr int k = index_of(category);
  const int size = d.category_size[k];
  if (size <= 0) {  // an empty category yields the empty phrase, without a draw
    c.current_phrase.assign({});
    return;
  }
  const int first = d.category_first[k];
  const PreviousFacts before = facts_before(c.facts, c.previous_phrase);
  const bool particles_unavoidable = c.facts.particles_unavoidable[k];
  for (;;) {
    const int i = first + static_cast<int>((static_cast<long>(random_next(c.random)) * size) >> 15);
    if (c.cooldown.above_zero(i)) {
      c.cooldown.lower(i);
      continue;
    }
    if (!check_facts(c.filters, category, c.facts.items[i].candidate, before,
                     particles_unavoidable))
      continue;
    // The dictionary's phrases stay in place for the whole run: shown, not copied.
    c.current_phrase.refer(d.item(i), i);
    c.cooldown.set(i, static_cast<std::uint8_t>(d.cooldown_span[k]));
    return;
  }
}

template void pick_prepared<PhraseCategory::Noun>(Composition&);
template void pick_prepared<PhraseCategory::SubjectMarker>(Composition&);
template void pick_prepared<PhraseCategory::Adverbial>(Composition&);
template void pick_prepared<PhraseCategory::TransitivePredicate>(Composition&);
template void pick_prepared<PhraseCategory::NounPredicate>(Composition&);
template void pick_prepared<PhraseCategory::Conjunctive>(Composition&);
template void pick_prepared<PhraseCategory::SentenceEnd>(Composition&);

void pick_phrase(Composition& c, PhraseCategory category) {
  switch (category) {
    case PhraseCategory::Noun:
      return pick_prepared<PhraseCategory::Noun>(c);
    case PhraseCategory::SubjectMarker:
      return pick_prepared<PhraseCategory::SubjectMarker>(c);
    case PhraseCategory::Adverbial:
      return pick_prepared<PhraseCategory::Adverbial>(c);
    case PhraseCategory::TransitivePredicate:
      return pick_prepared<PhraseCategory::TransitivePredicate>(c);
    case PhraseCategory::NounPredicate:
      return pick_prepared<PhraseCategory::NounPredicate>(c);
    case PhraseCategory::Conjunctive:
      return pick_prepared<PhraseCategory::Conjunctive>(c);
    case PhraseCategory::SentenceEnd:
      return pick_prepared<PhraseCategory::SentenceEnd>(c);
  }
}

int join_rule_for(std::string_view phrase) {
  int row = 0;
  for (const JoinRule& rule : kJoinRules) {
    ++row;
    // A rule applies only to a phrase longer than its ending. Most rules fail at the last byte.
    if (phrase.size() > rule.ending.size() && phrase.back() == rule.ending.back() &&
        phrase.ends_with(rule.ending))
      return row;
  }
  return 0;
}

void join_in_place(PhraseBuffer& phrase, int row, std::string_view tt) {
  if (row == 0) {
    phrase.append(kNoRuleSuffix);
  } else {
    const JoinRule& rule = kJoinRules[row - 1];
    phrase.truncate(phrase.size() - rule.ending.size());
    phrase.append(rule.replacement);
  }
  phrase.append(tt);
}

void continuative_join(Composition& c) {
  PhraseBuffer& phrase = c.current_phrase;
  const int origin = phrase.origin();
  if (!is_item_origin(c.facts, origin)) {
    join_in_place(phrase, join_rule_for(phrase.view()), c.settings.tt);
    return;
  }
  const std::string_view joined = joined_text(c.facts, origin);
  if (!joined.empty()) {  // the predicates' joined forms stay in place for the whole run
    phrase.refer(joined, kJoinedOrigin + origin);
    return;
  }
  join_in_place(phrase, c.facts.items[origin].join_rule, c.settings.tt);
  phrase.set_origin(kJoinedOrigin + origin);
}

}  // namespace mojak::core
