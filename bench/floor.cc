// The floor of composing: the composer's draws and decisions, made without any text.
#include "floor.h"

namespace mojak::bench {

using core::PhraseCategory;

namespace {

// A tail as one number: its bytes, then its length. Two tails are equal when their numbers are.
std::uint64_t key_of(const core::Tail& tail) {
  // The length sits in the lowest byte and the text above it, so a key has room for seven bytes at
  // most. Bytes 0x82 0xA2 give 0xA28202.
  const std::string_view bytes = tail.view();
  std::uint64_t key = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i)
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i + 1));
  return key;
}

constexpr bool is_predicate(PhraseCategory category) {
  return category == PhraseCategory::TransitivePredicate ||
         category == PhraseCategory::NounPredicate;
}

}  // namespace

Floor::Floor(const core::PreparedDictionary& prepared, std::uint32_t seed)
    : settings_(prepared.settings), state_(seed) {
  const core::Dictionary& d = prepared.dictionary;
  items_.reserve(prepared.facts.items.size());
  // Items keep their order, so a category's first index plus an offset finds the same phrase in
  // items_ and zero_at_.
  for (const core::ItemFacts& facts : prepared.facts.items) {
    items_.push_back({key_of(facts.candidate.tail), key_of(facts.candidate.cleaned_tail),
                      facts.candidate.expressions, facts.candidate.begins_with_particle,
                      facts.as_previous, facts.joined_as_previous});
  }
  for (int k = 0; k < core::kCategoryCount; ++k) {
    categories_[k] = {d.category_first[k], d.category_size[k],
                      static_cast<std::uint16_t>(d.cooldown_span[k]),
                      prepared.facts.particles_unavoidable[k]};
  }
  // The join of an empty phrase gives "し" and the comma mark.
  core::PhraseBuffer joined;
  core::join_in_place(joined, 0, settings_.tt);
  joined_empty_ = core::previous_facts(joined.view());
}

void Floor::note(int index) {
  for (int shift = 0; shift < 16; shift += 8) {
    hash_ ^= static_cast<unsigned>(index >> shift) & 0xffu;
    hash_ *= 0x100000001b3u;
  }
}

template <PhraseCategory category>
void Floor::pick() {
  const Category& k = categories_[static_cast<int>(category)];
  // An empty category takes no draw. It leaves an empty phrase behind, which a following join
  // reads from current_ being -1.
  if (k.size <= 0) {
    previous_ = {};
    current_ = -1;
    return;
  }
  const core::PreviousFacts before = previous_;
  // Step one refuses only after "い", and never in a category of nothing but its particles.
  const bool particles_refused = before.ends_with_i && !k.particles_unavoidable;
  // Both budgets are per pick. Once one is spent its filter lets everything through, so repeated
  // endings or expressions cannot keep the loop going.
  std::uint8_t ending_budget = core::kRetryBudget;
  std::uint8_t expression_budget = core::kRetryBudget;
  for (;;) {
    // Scales a draw of 0 to 32767 to an offset below the size: with 10 phrases, 16384 gives 5 and
    // 32767 gives 9.
    const int i = k.first + ((next() * k.size) >> 15);
    // What remains of a counter is zero_at_ less the clock. Hitting a cooling phrase lowers it by
    // one, so even a category that is cooling throughout yields a phrase in the end.
    if (zero_at_[i] > clock_) {
      --zero_at_[i];
      continue;
    }
    const Item& item = items_[i];
    if (particles_refused && item.begins_with_particle) continue;
    if constexpr (category == PhraseCategory::Conjunctive) {
      if (ending_budget > 0) {
        if (item.cleaned_tail == conjunctive_tail_) {
          --ending_budget;
          continue;
        }
        // Remembered before the expression test, so a phrase refused there still counts as the
        // last ending. With the budget spent, the old ending stays.
        conjunctive_tail_ = item.cleaned_tail;
      }
    }
    if constexpr (category == PhraseCategory::SentenceEnd) {
      if (ending_budget > 0) {
        if (item.tail == sentence_end_tail_ || item.tail == predicate_tails_[0] ||
            item.tail == predicate_tails_[1] || item.tail == predicate_tails_[2]) {
          --ending_budget;
          continue;
        }
        sentence_end_tail_ = item.tail;
      }
    }
    // The three tails shift for a candidate that the expression test then refuses, too; shifting
    // only on acceptance would change later sentence ends.
    if constexpr (is_predicate(category)) {
      predicate_tails_[0] = predicate_tails_[1];
      predicate_tails_[1] = predicate_tails_[2];
      predicate_tails_[2] = item.tail;
    }
    if (expression_budget > 0 && (before.expressions & item.expressions) != 0) {
      --expression_budget;
      continue;
    }
    // Picked at clock 40 with a span of 5, the phrase is free again at 45, or sooner if draws hit
    // it.
    zero_at_[i] = static_cast<std::uint16_t>(clock_ + k.span);
    previous_ = item.as_previous;
    current_ = i;
    note(i);
    return;
  }
}

void Floor::clause(bool last, bool& force_subject) {
  const core::Settings& s = settings_;
  if (percent() > s.sh) pick<PhraseCategory::Adverbial>();
  // The percent test stands first so that its draw is made even when the subject is forced;
  // swapping the operands would shift every later draw.
  if (percent() > s.sc || force_subject) {
    force_subject = false;
    pick<PhraseCategory::Noun>();
    pick<PhraseCategory::SubjectMarker>();
  }
  if (percent() > s.sh) pick<PhraseCategory::Adverbial>();
  if (percent() < s.jt) {
    pick<PhraseCategory::TransitivePredicate>();
  } else {
    pick<PhraseCategory::Noun>();
    pick<PhraseCategory::NounPredicate>();
  }
  if (!last) {
    if (percent() < s.sz) {
      pick<PhraseCategory::Conjunctive>();
    } else {
      // Joining draws nothing: it only replaces what the next pick sees of the predicate.
      previous_ = current_ < 0 ? joined_empty_ : items_[current_].joined_as_previous;
    }
  } else if (percent() < s.bm) {
    pick<PhraseCategory::SentenceEnd>();
  }
}

void Floor::sentence() {
  const int count = core::clause_count(settings_.mn, settings_.mx, next());
  bool force_subject = true;
  for (int clause_number = 1; clause_number <= count; ++clause_number)
    clause(clause_number == count, force_subject);
  // Without decay the clock stands still, and counters fall only when draws hit them.
  if (settings_.rc == 0) return;
  // The clock restarts before a zero point could leave 16 bits.
  if (++clock_ == 0xffff - 0xff) {
    // Subtracting the clock keeps what remains of each counter: at 65280, a zero point of 65285
    // becomes 5 and one already passed becomes 0.
    for (std::uint16_t& zero_at : zero_at_)
      zero_at = static_cast<std::uint16_t>(zero_at > clock_ ? zero_at - clock_ : 0);
    clock_ = 0;
  }
}

}  // namespace mojak::bench
