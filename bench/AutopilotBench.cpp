// The heap allocations of an autopilot run, per second of riding: the game's frames and the
// autopilot's thinking between them, counted from the end of the ride's first minute (when
// the road, the pool and every label are warm) to the end of the run. The goal is none.

#include <benchmark/benchmark.h>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Time.h"
#include "game/run/GameManager.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::uint64_t kWarmFrames = std::uint64_t{60} * 60;  // the ride's first minute

void BM_AutopilotRideAllocations(benchmark::State& state) {
  for (auto _ : state) {
    zxtest::TempDir data;
    zx::SessionSettings settings;
    settings.dataDir = data.Path();
    settings.openPreferences = zx::PreferencesIn(settings.dataDir);
    settings.seed = 3;
    zx::GameSession session(settings);

    std::uint64_t playFrames = 0;
    std::uint64_t counted = 0;
    std::uint64_t allocations = 0;
    std::uint64_t last = bench::AllocationCount();
    zx::AutopilotOptions pilot;
    pilot.maxRunSeconds = static_cast<double>(state.range(0));
    // What was allocated since the last frame began (that frame and the autopilot's look at
    // it) counts for that frame, once the ride is a minute old.
    bool lastCounts = false;
    pilot.frame = [&] {
      const std::uint64_t now = bench::AllocationCount();
      if (lastCounts) {
        allocations += now - last;
        ++counted;
      }
      const bool playing = GameManager::gamecontroller == GameController::play;
      playFrames += playing ? 1 : 0;
      lastCounts = playing && playFrames > kWarmFrames;
      last = bench::AllocationCount();
      session.Step();
      return true;
    };
    const zx::AutopilotResult result = zx::RunAutopilot(session, pilot, nullptr);
    if (!result.ok || result.runs.empty()) {
      state.SkipWithError("the autopilot could not play its run");
      return;
    }
    const double seconds = static_cast<double>(counted) * eng::Time::kStepSeconds;
    state.counters["rideSeconds"] = static_cast<double>(playFrames) * eng::Time::kStepSeconds;
    state.counters["countedSeconds"] = seconds;
    state.counters["allocs/rideSecond"] =
        seconds > 0.0 ? static_cast<double>(allocations) / seconds : 0.0;
  }
}
// One run of the autopilot, cut after this many seconds of riding.
BENCHMARK(BM_AutopilotRideAllocations)->Arg(240)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
