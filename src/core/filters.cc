// Phrase filters: the facts of a text that the checks read, worked out once per item, and the
// check of any two texts.
#include "core/filters.h"

#include "core/picker.h"
#include "core/text.h"

namespace mojak::core {

void Tail::assign(std::string_view text) {
  if (text.size() > kRoom) text = text.substr(text.size() - kRoom);
  // Cleared first, because key() compares all four bytes and the length: what an earlier, longer
  // ending left behind would make equal endings differ. The two bytes 82 A2 are held as 82 A2 00
  // 00 and length 2.
  bytes_ = {};
  for (std::size_t i = 0; i < text.size(); ++i) bytes_[i] = text[i];
  bytes_[kRoom] = static_cast<char>(text.size());
}

namespace {

// The filters read texts as the phrase buffers hold them, so every tail exists.
std::string_view held(std::string_view text) {
  return text.size() > kTextRoom ? text.substr(0, kTextRoom) : text;
}

std::string_view last_bytes(std::string_view text, std::size_t n) { return *tail_bytes(text, n); }

Tail tail_of(std::string_view text) {
  Tail tail;
  tail.assign(last_bytes(text, Tail::kRoom));
  return tail;
}

std::uint8_t expressions_in(std::string_view text) {
  // Each expression needs its own bit in the std::uint8_t returned; the cast below would drop a
  // ninth.
  static_assert(set_expressions.size() <= 8);
  static const ExpressionSet kExpressions(set_expressions);
  return static_cast<std::uint8_t>(kExpressions.found_in(text));
}

bool begins_with_particle(std::string_view text) {
  // Each particle is two two-byte characters, so a shorter text cannot begin with one.
  if (text.size() < 4) return false;
  for (std::string_view particle : particles_after_i) {
    if (text.substr(0, 4) == particle) return true;
  }
  return false;
}

bool ends_with_i(std::string_view text) {
  return text.size() >= 2 && last_bytes(text, 2) == ending_i;
}

// The ending of a conjunctive phrase with the comma mark's characters and the punctuation
// taken out.
Tail cleaned_tail_of(std::string_view candidate, std::string_view tt) {
  // The tail is taken after both removals, so that marks use up none of its four bytes: a phrase
  // ending in "しかし、" has the plain tail "し、" but the cleaned tail "かし".
  const PhraseBuffer without_marks = remove_chars(candidate, tt);
  const PhraseBuffer cleaned = remove_chars(without_marks.view(), punctuation_set);
  return tail_of(cleaned.view());
}

}  // namespace

CandidateFacts candidate_facts(std::string_view candidate, std::string_view tt) {
  candidate = held(candidate);
  return {tail_of(candidate), cleaned_tail_of(candidate, tt), expressions_in(candidate),
          begins_with_particle(candidate)};
}

PreviousFacts previous_facts(std::string_view previous_phrase) {
  previous_phrase = held(previous_phrase);
  return {expressions_in(previous_phrase), ends_with_i(previous_phrase)};
}

FilterFacts prepare_filters(const Dictionary& dictionary, std::string_view tt) {
  FilterFacts table;
  const int conjunctive = index_of(PhraseCategory::Conjunctive);
  const auto in_category = [&dictionary](int i, int k) {
    return i >= dictionary.category_first[k] && i <= dictionary.category_last[k];
  };
  table.items.reserve(static_cast<std::size_t>(dictionary.item_count));
  for (int i = 0; i < dictionary.item_count; ++i) {
    const std::string_view item = held(dictionary.item(i));
    // Zeroed, so cleaned_tail stays an empty ending for items outside the conjunctive category.
    ItemFacts facts{};
    facts.candidate.tail = tail_of(item);
    // Only a conjunctive candidate's cleaned ending is ever compared.
    if (in_category(i, conjunctive)) facts.candidate.cleaned_tail = cleaned_tail_of(item, tt);
    facts.candidate.expressions = expressions_in(item);
    facts.candidate.begins_with_particle = begins_with_particle(item);
    facts.as_previous = {facts.candidate.expressions, ends_with_i(item)};  // the same text
    facts.join_rule = static_cast<std::uint8_t>(join_rule_for(item));
    // The join works on a copy. Its result needs facts of its own, since joining can change both
    // the ending and the expressions found.
    PhraseBuffer joined;
    joined.assign(item);
    join_in_place(joined, facts.join_rule, tt);
    facts.joined_as_previous = previous_facts(joined.view());
    table.items.push_back(facts);
  }
  PhraseBuffer joined_empty;
  join_in_place(joined_empty, join_rule_for({}), tt);
  table.empty_joined_as_previous = previous_facts(joined_empty.view());
  for (int k = 0; k < kCategoryCount; ++k) {
    // Runs after the items' facts are complete, as it reads them. An empty category starts, and
    // stays, false; otherwise the first item that begins with no particle settles it as false.
    bool unavoidable = dictionary.category_size[k] > 0;
    for (int i = dictionary.category_first[k]; unavoidable && i <= dictionary.category_last[k]; ++i)
      unavoidable = table.items[static_cast<std::size_t>(i)].candidate.begins_with_particle;
    table.particles_unavoidable[k] = unavoidable;
  }
  return table;
}

bool check_candidate(FilterMemory& memory, PhraseCategory category, std::string_view candidate,
                     std::string_view previous_phrase, std::string_view tt) {
  // Passing false keeps the particle refusal on, and it has no budget: retrying a particle after
  // "い" never succeeds. Repeating other calls can change the answer, as the memory is updated: a
  // conjunctive candidate just let through is refused next time by its own recorded ending, while
  // the budget lasts.
  return check_facts(memory, category, candidate_facts(candidate, tt),
                     previous_facts(previous_phrase), false);
}

}  // namespace mojak::core
