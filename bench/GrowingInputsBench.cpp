// Inputs that someone else may make large: the analytics count file, a chain of remote
// combo rules, the dump of a preference store with many keys. Each should take time near
// in proportion to its size (compare the figures of the sizes given).

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/Dump.h"
#include "app/GameSession.h"
#include "services/analytics/CountFile.h"
#include "services/analytics/EventComboTracker.h"
#include "tests/support/TempDir.h"

namespace {

using Vantorel::Analytics::ComboRules;
using Vantorel::Analytics::EventComboTracker;

// A count file of `names` distinct names, as the game writes it.
std::string CountFileOf(int names) {
  Vantorel::Analytics::EventCountMap counts;
  for (int i = 0; i < names; ++i) counts.Set("event_" + std::to_string(i), i % 7 + 1);
  return Vantorel::Analytics::WriteCountFile(counts);
}

void BM_CountFileRead(benchmark::State& state) {
  const std::string text = CountFileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto counts = Vantorel::Analytics::ReadCountFile(text, "bench.data");
    benchmark::DoNotOptimize(counts);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountFileRead)->Arg(1000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

void BM_CountFileWrite(benchmark::State& state) {
  const std::string text = CountFileOf(static_cast<int>(state.range(0)));
  const auto counts = Vantorel::Analytics::ReadCountFile(text, "bench.data");
  for (auto _ : state) {
    std::string written = Vantorel::Analytics::WriteCountFile(*counts);
    benchmark::DoNotOptimize(written);
  }
}
BENCHMARK(BM_CountFileWrite)->Arg(1000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

// Combo n requires combo n - 1, listed last first: every report finishes a combo that a
// walk from the first rule has passed already.
void BM_ChainedCombosReported(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  ComboRules rules;
  for (int c = links - 1; c >= 0; --c) {
    const std::string before = c == 0 ? "start" : "link" + std::to_string(c - 1);
    rules.combos.push_back({"link" + std::to_string(c), {{before, 1.0}}});
  }
  for (auto _ : state) {
    state.PauseTiming();
    EventComboTracker tracker;
    tracker.SetKnownCombos(rules);
    tracker.IncrementCount("start");
    state.ResumeTiming();
    int reported = 0;
    tracker.ReportFinishedCombos([&](const std::string& combo) {
      tracker.IncrementCount(combo);
      ++reported;
    });
    if (reported != links) state.SkipWithError("not every link was reported");
  }
}
BENCHMARK(BM_ChainedCombosReported)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// The whole dump of a game whose store holds `keys` keys besides the player's progress.
void BM_DumpOfManyPreferences(benchmark::State& state) {
  zxtest::TempDir data;
  {
    std::ofstream prefs(data / "prefs.json");
    prefs << "{";
    for (int i = 0; i < state.range(0); ++i) prefs << (i ? "," : "") << "\"key" << i << "\":" << i;
    prefs << "}";
  }
  zx::SessionSettings settings;
  settings.dataDir = data.Path();
  settings.openPreferences = zx::PreferencesIn(settings.dataDir);
  zx::GameSession session(settings);
  for (auto _ : state) {
    std::string text = zx::DumpText(session);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DumpOfManyPreferences)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
