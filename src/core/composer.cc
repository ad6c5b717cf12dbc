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
  // Composing needs no counts of characters; what counts them makes texts of its own.
  const auto add = [&texts](std::string_view text) { texts.add(text); };
  for (int i = 0; i < d.item_count; ++i) add(d.item(i));
  add({});
  const auto is_predicate = [&d](int i) {
    for (PhraseCategory c : {PhraseCategory::TransitivePredicate, PhraseCategory::NounPredicate})
      if (i >= d.category_first[index_of(c)] && i <= d.category_last[index_of(c)]) return true;
    return false;
  };
  for (int i = 0; i <= d.item_count; ++i) {
    if (i < d.item_count && !is_predicate(i)) {
      add({});
      continue;
    }
    PhraseBuffer joined;
    if (i < d.item_count) joined.assign(d.item(i));
    join_in_place(joined, i < d.item_count ? prepared.facts.items[i].join_rule : 0, tt);
    add(joined.view());
  }
  add(prepared.settings.kt);
  // A written phrase is an item, an item joined with a join rule's ending and the comma mark,
  // or the full-stop mark.
  prepared.plain_phrases = !prepared.dictionary.holds_line_feed() &&
                           prepared.settings.tt.find('\n') == std::string::npos &&
                           prepared.settings.kt.find('\n') == std::string::npos;
  return prepared;
}

PreparedDictionary load_and_prepare(ByteSource& source,
                                    const std::function<void(const DirectiveWarning&)>& refused,
                                    DictionaryEncoding encoding, std::size_t head_limit) {
  return prepare_dictionary(load_dictionary(source, refused, encoding, nullptr, head_limit));
}

}  // namespace mojak::core
