// A dictionary made ready for composing: its filter facts and the texts composing writes.
#include "core/composer.h"

namespace mojak::core {

PreparedDictionary prepare_dictionary(LoadedDictionary loaded) {
  PreparedDictionary prepared;
  prepared.dictionary = std::move(loaded.dictionary);
  prepared.settings = std::move(loaded.settings);
  prepared.facts = prepare_filters(prepared.dictionary, prepared.settings.tt);
  const Dictionary& d = prepared.dictionary;
  const std::string_view tt = prepared.settings.tt;
  PhraseTexts& texts = prepared.texts;
  texts = PhraseTexts(static_cast<std::uint32_t>(d.item_count));
  for (int i = 0; i < d.item_count; ++i) texts.add(d.item(i));
  texts.add({});
  const auto is_predicate = [&d](int i) {
    for (PhraseCategory c : {PhraseCategory::TransitivePredicate, PhraseCategory::NounPredicate})
      if (i >= d.category_first[index_of(c)] && i <= d.category_last[index_of(c)]) return true;
    return false;
  };
  for (int i = 0; i <= d.item_count; ++i) {
    if (i < d.item_count && !is_predicate(i)) {
      texts.add({});
      continue;
    }
    PhraseBuffer joined;
    if (i < d.item_count) joined.assign(d.item(i));
    join_in_place(joined, i < d.item_count ? prepared.facts.items[i].join_rule : 0, tt);
    texts.add(joined.view());
  }
  texts.add(prepared.settings.kt);
  // A written phrase is an item, an item joined with a join rule's ending and the comma mark,
  // or the full-stop mark.
  prepared.plain_phrases = !prepared.dictionary.holds_line_feed() &&
                           prepared.settings.tt.find('\n') == std::string::npos &&
                           prepared.settings.kt.find('\n') == std::string::npos;
  return prepared;
}

}  // namespace mojak::core
