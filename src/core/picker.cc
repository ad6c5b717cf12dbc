// The phrase picker and the continuative join.
#include "core/picker.h"

#include "core/filters.h"

namespace mojak::core {

// join_rules.tsv beside this file is the same table in UTF-8, for tools; a test keeps them alike.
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

}  // namespace

std::uint32_t pick_phrase(Composition& c, PhraseCategory category) {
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
  return c.current;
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

}  // namespace mojak::core
