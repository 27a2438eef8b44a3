// Saving progress the way the game does: a key changes and the frame ends with a Flush,
// which replaces prefs.json atomically (two fsyncs and three renames on a real disk).
// The temporary folder lives in the system's temp folder, so the figure is that disk's.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/prefs/Preferences.h"
#include "tests/support/TempDir.h"

namespace {

// A store holding what a player's progress looks like after a few rides.
void FillLikeTheGame(eng::Preferences& store) {
  store.SetInt("QB_coins", 4200);
  store.SetInt("QB_highscore", 98765);
  store.SetInt("QB_adv", 12);
  store.SetInt("QB_actualmoto", 2);
  for (int bike = 0; bike < 4; ++bike) {
    store.SetInt("QB_actualmotocolor" + std::to_string(bike), bike);
  }
  store.SetString("QB_mymotos", "0, 2, 1");
  for (const char* bike : {"lambreta", "cross", "harley", "raiabuza"}) {
    store.SetString(std::string("QB_colors") + bike, "0, 3");
    store.SetString(std::string("QB_attributes") + bike, "3, 2, 4, 6");
  }
  store.SetString("QB_limits", "ATRIBUTOS LIMITADO");
  store.SetString("QB_tutorialstore", "store");
  store.SetString("QB_tutorialgameplay", "gameplay");
  store.SetInt("MusicVolume", 80);
  store.SetInt("EffectsVolume", 100);
  store.SetInt("control", 1);
}

void BM_PrefsSetIntAndFlush(benchmark::State& state) {
  zxtest::TempDir dir;
  eng::Preferences store;
  if (!store.OpenFolder(dir.Path())) state.SkipWithError("cannot open the temp folder");
  FillLikeTheGame(store);
  int coins = 0;
  for (auto _ : state) {
    store.SetInt("QB_coins", ++coins);
    if (!store.Flush()) state.SkipWithError("Flush failed");
  }
}
BENCHMARK(BM_PrefsSetIntAndFlush)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetIntWithoutFlush(benchmark::State& state) {
  zxtest::TempDir dir;
  eng::Preferences store;
  if (!store.OpenFolder(dir.Path())) state.SkipWithError("cannot open the temp folder");
  FillLikeTheGame(store);
  int coins = 0;
  for (auto _ : state) {
    store.SetInt("QB_coins", ++coins);
    benchmark::DoNotOptimize(store.HasPendingChanges());
  }
}
BENCHMARK(BM_PrefsSetIntWithoutFlush);

// The end of a frame with nothing to save.
void BM_PrefsFlushUnchanged(benchmark::State& state) {
  zxtest::TempDir dir;
  eng::Preferences store;
  if (!store.OpenFolder(dir.Path())) state.SkipWithError("cannot open the temp folder");
  FillLikeTheGame(store);
  store.Flush();
  for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_PrefsFlushUnchanged);

}  // namespace
