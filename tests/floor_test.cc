// The benchmarks' floor of composing makes the composer's picks: the same phrases in the same
// order, and the generator left in the same state, over runs that take every path of the
// sentence template and of the filters.
#include "floor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/composer.h"
#include "fake_platform.h"

namespace mojak::core {
namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A dictionary file of \a directives and then the seven sections, from UTF-8 phrases.
std::string sections(std::vector<std::string> lines,
                     const std::vector<std::vector<std::string>>& phrases) {
  for (const auto& section : phrases) {
    lines.insert(lines.end(), section.begin(), section.end());
    lines.push_back("@");
  }
  return testing::dictionary_file(lines);
}

// Hashes the index of every picked phrase the composer hands over, as the floor does: a
// predicate handed over in its joined form counts as the item it was picked as.
struct PickRecorder {
  const PhraseTexts& texts;
  std::uint32_t items;
  std::uint64_t hash = 0xcbf29ce484222325u;
  void phrase(std::uint32_t id) {
    if (id > texts.empty_phrase()) id -= items + 1;  // a joined form, or the full stop
    if (id >= items) return;  // the empty phrase, its joined form, the full stop
    for (int shift = 0; shift < 16; shift += 8) {
      hash ^= (id >> shift) & 0xffu;
      hash *= 0x100000001b3u;
    }
  }
};

TEST(Floor, PicksWhatTheComposerPicks) {
  struct Case {
    const char* name;
    std::string dictionary;
    std::uint32_t seed;
    int sentences;
  } cases[] = {
      {"shipped", read_file(MOJAK_SHIPPED_DICTIONARY), 1, 3000},
      {"large", read_file(MOJAK_LARGE_DICTIONARY), 2499, 3000},
      // Long spans (many cooldown refusals) and long sentences (many joins).
      {"large rc 10", "-rc10\r\n-mx12\r\n" + read_file(MOJAK_LARGE_DICTIONARY), 7, 2000},
      // No decay; every clause joined; a sentence end in every sentence.
      {"large rc 0", "-rc0\r\n-sz0\r\n-bm100\r\n" + read_file(MOJAK_LARGE_DICTIONARY), 9, 2000},
      // Past the cooldown clock's restart; a seed with its upper bits set.
      {"shipped, clock restarted", read_file(MOJAK_SHIPPED_DICTIONARY), 0x89abcdefu, 70000},
      // Fewer clauses allowed than required; empty categories, whose joined predicate is
      // "し" and the comma; particles after い; subject markers that all share an expression
      // with a noun, so that the expression check's budget runs out.
      {"empty categories",
       sections({"/mn4", "/mx2", "/jt100", "/sz0", "/sh0"}, {{"古い思い", "宝もの"},
                                                             {"ものには", "ものが"},
                                                             {"までずっと", "静かに", "ものである"},
                                                             {},
                                                             {},
                                                             {},
                                                             {"ものだ", "らしい"}}),
       3, 500},
      // Conjunctive phrases of one cleaned ending, sentence ends of the predicates' ending:
      // the ending checks' budgets run out.
      {"budgets",
       sections({"/sz100", "/bm100"}, {{"猫"},
                                       {"が"},
                                       {"静かに"},
                                       {"本を読むのだ"},
                                       {"なのだ"},
                                       {"ので", "「ので」"},
                                       {"のだ", "ものだ"}}),
       5, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prepared = testing::prepared_dictionary(c.dictionary);
    Composition composition(*prepared, c.seed);
    PickRecorder recorder{composition.texts,
                          static_cast<std::uint32_t>(prepared->dictionary.item_count)};
    bench::Floor floor(*prepared, c.seed);
    for (int i = 0; i < c.sentences; ++i) {
      compose_sentence(composition, recorder);
      floor.sentence();
    }
    EXPECT_EQ(floor.pick_hash(), recorder.hash);
    EXPECT_EQ(floor.generator_state(), composition.random.state);
  }
}

}  // namespace
}  // namespace mojak::core
