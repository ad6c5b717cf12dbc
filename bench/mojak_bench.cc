// Benchmarks of composition: one pick with its filters, the cooldown decay after a sentence,
// the continuative join, whole sentences, loading and whole runs, on the shipped dictionary and
// on the generated 2499-phrase one, and the floor that the draws and decisions alone set
// (floor.h).
// Every allocation is counted: the per-phrase path must make none.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/run.h"
#include "core/byte_source.h"
#include "core/composer.h"
#include "core/encoding.h"
#include "floor.h"
#include "mojak/mojak.h"
#include "null_platform.h"

namespace {

// Operator new has no run to report to, so the count lives here, for the benchmark only.
std::size_t g_allocations = 0;
bool g_allocated_while_composing = false;

}  // namespace

// GCC pairs the inlined malloc of operator new with the free of operator delete and warns of a
// mismatch, although both operators are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace mojak::bench {
namespace {

using namespace mojak::core;
// The core's dictionary, not the library's.
using mojak::core::Dictionary;

const char* const kDictionaries[] = {MOJAK_SHIPPED_DICTIONARY, MOJAK_LARGE_DICTIONARY};
const char* const kDictionaryNames[] = {"shipped", "large"};

// A run with its dictionary loaded and its picks prepared, writing to a counting file.
struct LoadedRun {
  NullPlatform platform;
  console::Run run{platform};

  LoadedRun(int dictionary, console::OutputMode mode = console::OutputMode::FileOnly) {
    auto source = platform.open_read(kDictionaries[dictionary]);
    if (!source) std::abort();
    run.seed = 2499;
    load_dictionary(run, std::move(source));
    run.settings.output_given = true;
    run.settings.output_path = "null";
    open_output(run);
    run.output_mode = mode;
  }
  // The cooldown decay that follows each sentence.
  void end_sentence() { run.composition->cooldown.decay(); }
};

void check_no_allocation(benchmark::State& state, std::size_t before) {
  const std::size_t made = g_allocations - before;
  state.counters["allocations"] = static_cast<double>(made);
  if (made != 0) {
    g_allocated_while_composing = true;
    state.SkipWithError("the per-phrase path allocated");
  }
}

// One pick of a category with the cooldown test and the filters; the counters decay every ten
// picks, about as often as in composition.
template <PhraseCategory category>
void BM_Pick(benchmark::State& state) {
  LoadedRun loaded(static_cast<int>(state.range(0)));
  state.SetLabel(kDictionaryNames[state.range(0)]);
  int picks = 0;
  const std::size_t before = g_allocations;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pick_prepared<category>(*loaded.run.composition));
    if (++picks % 10 == 0) loaded.end_sentence();
  }
  check_no_allocation(state, before);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Pick, PhraseCategory::Noun)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Pick, PhraseCategory::TransitivePredicate)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Pick, PhraseCategory::Conjunctive)->Arg(0)->Arg(1);
BENCHMARK_TEMPLATE(BM_Pick, PhraseCategory::SentenceEnd)->Arg(0)->Arg(1);

// The decay pass after a sentence, on counters left by real picks.
void BM_Decay(benchmark::State& state) {
  LoadedRun loaded(1);
  for (int i = 0; i < 1000; ++i) pick_prepared<PhraseCategory::Noun>(*loaded.run.composition);
  for (auto _ : state) {
    loaded.run.composition->cooldown.decay();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Decay);

// For comparison: lowering each of the 2499 counters of the largest dictionary one by one.
void BM_DecayEveryCounter(benchmark::State& state) {
  std::array<std::uint8_t, kItemLimit> counters{};
  for (int i = 0; i < kItemLimit; ++i) counters[i] = static_cast<std::uint8_t>(i % 7);
  for (auto _ : state) {
    for (int i = 0; i < kItemLimit - 1; ++i) {
      if (counters[i] > 0) --counters[i];
    }
    benchmark::DoNotOptimize(counters.data());
    counters[static_cast<std::size_t>(state.iterations()) % kItemLimit] = 5;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecayEveryCounter);

// The continuative join of every predicate of the dictionary in turn.
void BM_Join(benchmark::State& state) {
  LoadedRun loaded(static_cast<int>(state.range(0)));
  state.SetLabel(kDictionaryNames[state.range(0)]);
  const Dictionary& d = loaded.run.prepared->dictionary;
  std::vector<int> predicates;
  for (PhraseCategory c : {PhraseCategory::TransitivePredicate, PhraseCategory::NounPredicate}) {
    for (int i = d.category_first[index_of(c)]; i <= d.category_last[index_of(c)]; ++i)
      predicates.push_back(i);
  }
  std::size_t next = 0;
  const std::size_t before = g_allocations;
  for (auto _ : state) {
    const int i = predicates[next];
    next = next + 1 == predicates.size() ? 0 : next + 1;
    loaded.run.composition->current = static_cast<std::uint32_t>(i);
    benchmark::DoNotOptimize(continuative_join(*loaded.run.composition));
  }
  check_no_allocation(state, before);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Join)->Arg(0)->Arg(1);

// Whole sentences, written to the output file, with the decay pass after each.
void BM_Sentence(benchmark::State& state) {
  LoadedRun loaded(static_cast<int>(state.range(0)));
  state.SetLabel(kDictionaryNames[state.range(0)]);
  const std::size_t before = g_allocations;
  for (auto _ : state) write_sentence(loaded.run);
  check_no_allocation(state, before);
  loaded.run.output_file.flush();
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(loaded.platform.file_bytes));

  // The same sentences once more, untimed, counting what reaches the console: each phrase and
  // one full-stop mark a sentence.
  LoadedRun counting(static_cast<int>(state.range(0)), console::OutputMode::ScreenOnly);
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) write_sentence(counting.run);
  const double phrases = static_cast<double>(counting.platform.console_writes - state.iterations());
  state.counters["phrases"] = benchmark::Counter(phrases, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Sentence)->Arg(0)->Arg(1);

// Loading a dictionary from its bytes, and working out what composing needs of it.
void BM_Load(benchmark::State& state) {
  state.SetLabel(kDictionaryNames[state.range(0)]);
  std::string bytes;
  if (std::FILE* file = std::fopen(kDictionaries[state.range(0)], "rb")) {
    char buffer[1 << 16];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
      bytes.append(buffer, n);
    std::fclose(file);
  }
  for (auto _ : state) {
    MemorySource source(bytes);
    PreparedDictionary prepared = load_and_prepare(source, [](const DirectiveWarning&) {});
    benchmark::DoNotOptimize(prepared.dictionary.item_count);
  }
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: the same sentences' draws and decisions, with nothing copied or written.
void BM_Floor(benchmark::State& state) {
  LoadedRun loaded(static_cast<int>(state.range(0)));
  state.SetLabel(kDictionaryNames[state.range(0)]);
  Floor floor(*loaded.run.prepared, loaded.run.seed);
  for (auto _ : state) floor.sentence();
  benchmark::DoNotOptimize(floor.pick_hash());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Floor)->Arg(0)->Arg(1);

// A whole run through the program's entry point: start-up, 20 paragraphs, the end.
void BM_WholeRun(benchmark::State& state) {
  const std::vector<std::string> arguments = {
      "mojak", std::string("-i") + kDictionaries[state.range(0)], "-onull", "-n", "-s20"};
  state.SetLabel(kDictionaryNames[state.range(0)]);
  std::size_t bytes = 0;
  for (auto _ : state) {
    NullPlatform platform;
    if (console::run_program(platform, arguments) != 0) state.SkipWithError("the run failed");
    bytes += platform.file_bytes;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WholeRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A text of so many characters (the second argument) composed through the library, without
// ruby (0) and with ruby in the aozora form on every text of the dictionary (1), each text one
// word with a reading: the texts written with ruby once a text, then composing from them.
void BM_ComposeText(benchmark::State& state) {
  LoadedRun loaded(0);
  const PhraseTexts& texts = loaded.run.prepared->texts;
  const Dictionary& d = loaded.run.prepared->dictionary;
  mojak::Readings readings;
  const auto add = [&](int section, bool joined, std::uint32_t id) {
    const std::string word = shift_jis_to_utf8(texts.text(id));
    if (!word.empty()) readings.add(section, joined, {{word, "\xe3\x82\x88"}});  // よ
  };
  for (int k = 0; k < kCategoryCount; ++k)
    for (int i = d.category_first[k]; i <= d.category_last[k]; ++i) {
      add(k, false, static_cast<std::uint32_t>(i));
      add(k, true, texts.joined(static_cast<std::uint32_t>(i)));
    }
  const mojak::Dictionary dictionary =
      mojak::Dictionary::load(kDictionaries[0]).with_readings(readings);
  const mojak::RubyOptions ruby{state.range(0) ? mojak::RubyForm::aozora : mojak::RubyForm::none,
                                {}};
  state.SetLabel(state.range(0) ? "aozora" : "none");
  std::uint32_t seed = 0;
  std::size_t bytes = 0;
  for (auto _ : state)
    bytes +=
        mojak::compose(dictionary, mojak::Length::chars(static_cast<std::uint64_t>(state.range(1))),
                       seed++, mojak::Encoding::utf8, ruby)
            .size();
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ComposeText)
    ->Args({0, 10000})
    ->Args({1, 10000})
    ->Args({0, 1000000})
    ->Args({1, 1000000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mojak::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return g_allocated_while_composing ? 1 : 0;
}
