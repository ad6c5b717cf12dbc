// Phrase filters: the five checks in their order, and what each one remembers.
#include "phrase/filters.h"

#include "phrase/text.h"

namespace mojak {

void Tail::assign(std::string_view text) {
  if (text.size() > kRoom) text = text.substr(text.size() - kRoom);
  for (std::size_t i = 0; i < text.size(); ++i) bytes_[i] = text[i];
  length_ = static_cast<std::uint8_t>(text.size());
}

namespace {

// The filters read texts as the phrase buffers hold them, so every tail exists.
std::string_view held(std::string_view text) {
  return text.size() > kTextRoom ? text.substr(0, kTextRoom) : text;
}

std::string_view last_bytes(std::string_view text, std::size_t n) { return *tail_bytes(text, n); }

bool begins_with_particle(std::string_view text) {
  if (text.size() < 4) return false;
  for (std::string_view particle : particles_after_i) {
    if (text.substr(0, 4) == particle) return true;
  }
  return false;
}

bool particle_after_i(std::string_view candidate, std::string_view previous_phrase) {
  return previous_phrase.size() >= 2 && last_bytes(previous_phrase, 2) == ending_i &&
         begins_with_particle(candidate);
}

// Refuses a conjunctive phrase whose ending, punctuation and comma marks left out, repeats the
// last one let through.
bool conjunctive_repeats(FilterMemory& memory, std::string_view candidate, std::string_view tt) {
  const PhraseBuffer without_marks = remove_chars(candidate, tt);
  const PhraseBuffer cleaned = remove_chars(without_marks.view(), punctuation_set);
  const std::string_view tail = last_bytes(cleaned.view(), 4);
  if (memory.last_conjunctive_tail == tail) {
    --memory.conjunctive_budget;
    return true;
  }
  memory.last_conjunctive_tail.assign(tail);
  return false;
}

// Refuses a sentence end whose ending repeats the last sentence end or a recent predicate.
bool sentence_end_repeats(FilterMemory& memory, std::string_view candidate) {
  const std::string_view tail = last_bytes(candidate, 4);
  bool repeats = memory.last_sentence_end_tail == tail;
  for (const Tail& predicate : memory.recent_predicate_tails)
    repeats = repeats || predicate == tail;
  if (repeats) {
    --memory.sentence_end_budget;
    return true;
  }
  memory.last_sentence_end_tail.assign(tail);
  return false;
}

void remember_predicate(FilterMemory& memory, std::string_view candidate) {
  auto& tails = memory.recent_predicate_tails;
  tails[0] = tails[1];
  tails[1] = tails[2];
  tails[2].assign(last_bytes(candidate, 4));
}

// Refuses a candidate that shares a set expression with the phrase just written; one refusal
// costs one unit however many expressions they share.
bool shares_expression(FilterMemory& memory, std::string_view candidate,
                       std::string_view previous_phrase) {
  for (std::string_view expression : set_expressions) {
    if (contains_text(previous_phrase, expression) && contains_text(candidate, expression)) {
      --memory.expression_budget;
      return true;
    }
  }
  return false;
}

}  // namespace

void prepare_filters(FilterMemory& memory, const Dictionary& dictionary) {
  for (int k = 0; k < kCategoryCount; ++k) {
    bool unavoidable = dictionary.category_size[k] > 0;
    for (int i = dictionary.category_first[k]; unavoidable && i <= dictionary.category_last[k];
         ++i) {
      unavoidable = begins_with_particle(held(dictionary.item(i)));
    }
    memory.particles_unavoidable[k] = unavoidable;
  }
}

void begin_pick(FilterMemory& memory) {
  memory.conjunctive_budget = kRetryBudget;
  memory.sentence_end_budget = kRetryBudget;
  memory.expression_budget = kRetryBudget;
}

bool check_candidate(FilterMemory& memory, PhraseCategory category, std::string_view candidate,
                     std::string_view previous_phrase, std::string_view tt) {
  candidate = held(candidate);
  previous_phrase = held(previous_phrase);

  // Step 1 has no budget: it refuses as often as its condition holds, except in a category
  // where it would refuse every item.
  if (!memory.particles_unavoidable[index_of(category)] &&
      particle_after_i(candidate, previous_phrase)) {
    return false;
  }
  // The budgeted steps record an ending only while they can still refuse.
  if (category == PhraseCategory::Conjunctive && memory.conjunctive_budget > 0 &&
      conjunctive_repeats(memory, candidate, tt)) {
    return false;
  }
  if (category == PhraseCategory::SentenceEnd && memory.sentence_end_budget > 0 &&
      sentence_end_repeats(memory, candidate)) {
    return false;
  }
  if (category == PhraseCategory::TransitivePredicate ||
      category == PhraseCategory::NounPredicate) {
    remember_predicate(memory, candidate);
  }
  // What the steps above recorded stays, even when this step refuses.
  if (memory.expression_budget > 0 && shares_expression(memory, candidate, previous_phrase)) {
    return false;
  }
  return true;
}

}  // namespace mojak
