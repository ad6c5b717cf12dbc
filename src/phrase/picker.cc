// The phrase picker and the continuative join.
#include "phrase/picker.h"

#include "driver/run.h"
#include "phrase/filters.h"

namespace mojak {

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

void pick_phrase(Run& run, PhraseCategory category) {
  begin_pick(run.filters);
  run.previous_phrase.assign(run.current_phrase.view());
  Dictionary& d = run.dictionary;
  const int k = index_of(category);
  const int size = d.category_size[k];
  if (size <= 0) {  // an empty category yields the empty phrase, without a draw
    run.current_phrase.assign({});
    return;
  }
  const int first = d.category_first[k];
  for (;;) {
    const int i =
        first + static_cast<int>((static_cast<long>(random_next(run.random)) * size) >> 15);
    if (d.cooldown[i] > 0) {
      --d.cooldown[i];
      continue;
    }
    const std::string_view candidate = d.item(i);
    if (!check_candidate(run.filters, category, candidate, run.previous_phrase.view(),
                         run.settings.tt)) {
      continue;
    }
    run.current_phrase.assign(candidate);
    d.cooldown[i] = static_cast<std::uint8_t>(d.cooldown_span[k]);
    return;
  }
}

int join_rule_for(std::string_view phrase) {
  int row = 0;
  for (const JoinRule& rule : kJoinRules) {
    ++row;
    // A rule applies only to a phrase longer than its ending.
    if (phrase.size() > rule.ending.size() && phrase.ends_with(rule.ending)) return row;
  }
  return 0;
}

void continuative_join(Run& run) {
  PhraseBuffer& phrase = run.current_phrase;
  const int row = join_rule_for(phrase.view());
  if (row == 0) {
    phrase.append(kNoRuleSuffix);
  } else {
    const JoinRule& rule = kJoinRules[row - 1];
    phrase.truncate(phrase.size() - rule.ending.size());
    phrase.append(rule.replacement);
  }
  phrase.append(run.settings.tt);
}

}  // namespace mojak
