// Phrase filters: refuse candidates that would make an awkward sequence with the phrase just
// written, and keep the memory of recent endings that this needs.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary.h"

namespace mojak::core {

/// A phrase ending of at most four bytes, held in place; the unused bytes are zero, so two
/// endings compare as one number.
class Tail {
 public:
  static constexpr std::size_t kRoom = 4;
  std::string_view view() const { return std::string_view(bytes_.data(), bytes_[kRoom]); }
  /// Holds the last kRoom bytes of \a text (all of it when shorter).
  void assign(std::string_view text);
  bool operator==(std::string_view text) const { return view() == text; }
  bool operator==(const Tail& other) const { return key() == other.key(); }

 private:
  // Built in a register from a four-byte and a one-byte load: a five-byte copy into a number
  // would go through memory, and its read would wait for both writes to land.
  std::uint64_t key() const {
    std::uint32_t ending;
    std::memcpy(&ending, bytes_.data(), kRoom);
    return ending | std::uint64_t{static_cast<unsigned char>(bytes_[kRoom])} << 32;
  }
  std::array<char, kRoom + 1> bytes_{};  // the ending, then its length
};

/// Refusals a budgeted filter may make within one pick before it lets candidates through.
inline constexpr std::uint8_t kRetryBudget = 15;

/// What the checks need to know of a candidate, worked out once per text: on every draw they
/// then compare a few numbers instead of reading characters.
struct CandidateFacts {
  Tail tail;                  // its last four bytes
  Tail cleaned_tail;          // the same, once the comma mark and the punctuation are taken out
  std::uint8_t expressions;   // bit e set: it contains set_expressions[e]
  bool begins_with_particle;  // it begins with one of particles_after_i
};

/// What the checks need to know of the phrase written just before.
struct PreviousFacts {
  std::uint8_t expressions;  // bit e set: it contains set_expressions[e]
  bool ends_with_i;
};

/// The facts of every dictionary item, as a candidate and as the phrase before a pick, both as
/// stored and in its joined form; worked out once the dictionary and the comma mark are known.
struct ItemFacts {
  CandidateFacts candidate;
  PreviousFacts as_previous;
  PreviousFacts joined_as_previous;
  std::uint8_t join_rule;  // the continuative join's row for it, 0 for none
};

/// What the filters remember across picks, and their budgets within one pick.
struct FilterMemory {
  /// Endings of the three latest predicate candidates, oldest first.
  std::array<Tail, 3> recent_predicate_tails;
  /// Ending of the last conjunctive candidate let through, without its punctuation.
  Tail last_conjunctive_tail;
  /// Ending of the last sentence-end candidate let through.
  Tail last_sentence_end_tail;
  std::uint8_t conjunctive_budget = kRetryBudget;
  std::uint8_t sentence_end_budget = kRetryBudget;
  std::uint8_t expression_budget = kRetryBudget;
};

/// What the checks and the join know of a dictionary's items for one comma mark: worked out
/// once, when the dictionary is loaded, and never changed after.
struct FilterFacts {
  /// Per category: every item begins with a particle that may not follow "い", so refusing
  /// those particles would leave the pick nothing to accept. Such a category is not checked
  /// for them.
  std::array<bool, kCategoryCount> particles_unavoidable{};
  /// One entry per dictionary item.
  std::vector<ItemFacts> items;
  /// The facts of the empty phrase's joined form ("し" and the comma mark), which follows an
  /// empty category of predicates.
  PreviousFacts empty_joined_as_previous{};
};

/// The ending after which the particles below are refused.
inline constexpr std::string_view ending_i = "\x82\xa2";  // い

/// Particles that read badly right after a phrase ending in "い".
inline constexpr std::array<std::string_view, 8> particles_after_i = {
    "\x82\xd7\x82\xa9",  // べか
    "\x82\xd7\x82\xab",  // べき
    "\x82\xd7\x82\xad",  // べく
    "\x82\xd7\x82\xb5",  // べし
    "\x82\xb5\x82\xa9",  // しか
    "\x82\xbd\x82\xdf",  // ため
    "\x82\xc9\x82\xcd",  // には
    "\x82\xdc\x82\xc5",  // まで
};

/// Set expressions that should not appear in two phrases in a row.
inline constexpr std::array<std::string_view, 6> set_expressions = {
    "\x82\xc5\x82\xa0",  // であ
    "\x82\xb3\x82\xea",  // され
    "\x82\xc6\x82\xa2",  // とい
    "\x82\xc6\x8c\xbe",  // と言
    "\x82\xc5\x82\xab",  // でき
    "\x82\xe0\x82\xcc",  // もの
};

/// Characters left out when a conjunctive phrase's ending is compared: 28 one-byte and 40
/// two-byte characters.
inline constexpr std::string_view punctuation_set =
    " !?:;.,^~_/<>()[]{}"
    "\xa2\xa3\xa1\xa4\xa5"  // ｢｣｡､･
    "'\"\t\n"
    "\x81\x40"                                  // full-width space
    "\x81\x49\x81\x48\x81\x46\x81\x47\x81\x44"  // ！？：；．
    "\x81\x43\x81\x42\x81\x41\x81\x45\x81\x63"  // ，。、・…
    "\x81\x64\x81\x4f\x81\x50\x81\x51\x81\x5e"  // ‥＾￣＿／
    "\x81\x83\x81\x84\x81\x69\x81\x6a\x81\x6d"  // ＜＞（）［
    "\x81\x6e\x81\x75\x81\x76\x81\x6b\x81\x6c"  // ］「」〔〕
    "\x81\x6f\x81\x70\x81\x71\x81\x72\x81\x73"  // ｛｝〈〉《
    "\x81\x74\x81\x77\x81\x78\x81\x79\x81\x7a"  // 》『』【】
    "\x81\x67\x81\x68\x81\x65\x81\x66";         // “”‘’

/// Works out the facts of every item of \a dictionary for the comma mark \a tt, and which
/// categories can offer nothing but particles.
FilterFacts prepare_filters(const Dictionary& dictionary, std::string_view tt);
CandidateFacts candidate_facts(std::string_view candidate, std::string_view tt);
PreviousFacts previous_facts(std::string_view previous_phrase);

/// Starts a pick: resets the per-pick budgets.
inline void begin_pick(FilterMemory& memory) {
  memory.conjunctive_budget = kRetryBudget;
  memory.sentence_end_budget = kRetryBudget;
  memory.expression_budget = kRetryBudget;
}

/// True when a candidate of \a category may follow the phrase before it; the check made on
/// every draw. \a particles_unavoidable: the category holds nothing but particles that may not
/// follow "い". It records endings as it goes, also for candidates it then refuses.
inline bool check_facts(FilterMemory& memory, PhraseCategory category,
                        const CandidateFacts& candidate, PreviousFacts previous,
                        bool particles_unavoidable) {
  // Step 1 has no budget: it refuses as often as its condition holds, except in a category
  // where it would refuse every item.
  if (previous.ends_with_i && candidate.begins_with_particle && !particles_unavoidable) {
    return false;
  }
  // The budgeted steps record an ending only while they can still refuse.
  if (category == PhraseCategory::Conjunctive && memory.conjunctive_budget > 0) {
    if (memory.last_conjunctive_tail == candidate.cleaned_tail) {
      --memory.conjunctive_budget;
      return false;
    }
    memory.last_conjunctive_tail = candidate.cleaned_tail;
  }
  if (category == PhraseCategory::SentenceEnd && memory.sentence_end_budget > 0) {
    const Tail& tail = candidate.tail;
    const auto& predicates = memory.recent_predicate_tails;
    if (memory.last_sentence_end_tail == tail || predicates[0] == tail || predicates[1] == tail ||
        predicates[2] == tail) {
      --memory.sentence_end_budget;
      return false;
    }
    memory.last_sentence_end_tail = tail;
  }
  if (category == PhraseCategory::TransitivePredicate ||
      category == PhraseCategory::NounPredicate) {
    auto& tails = memory.recent_predicate_tails;
    tails[0] = tails[1];
    tails[1] = tails[2];
    tails[2] = candidate.tail;
  }
  // What the steps above recorded stays, even when this step refuses. Sharing any expression
  // costs one unit, however many they share.
  if (memory.expression_budget > 0 && (previous.expressions & candidate.expressions) != 0) {
    --memory.expression_budget;
    return false;
  }
  return true;
}

/// True when \a candidate of \a category may follow \a previous_phrase; \a tt is the comma mark.
/// The same check as check_facts, for any two texts, in a category that holds other phrases
/// than particles.
bool check_candidate(FilterMemory& memory, PhraseCategory category, std::string_view candidate,
                     std::string_view previous_phrase, std::string_view tt);

}  // namespace mojak::core
