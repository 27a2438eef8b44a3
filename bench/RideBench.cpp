// One full frame of a ride in the game scene as the game builds it (bench/RideSetup.h): the
// rider moving and leaning, its sensor casting both rays and paying near misses, the HUD
// writing the score, the speed and the combo panel and setting the engine's pitch, the road
// streaming at the shipped traffic density, the traffic driving and the physics stepping.
// The frame must allocate nothing. And the same frame beside a large pool of inactive
// copies, which must cost it nothing: the step walks what is alive, not what exists.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/RideSetup.h"
#include "game/world/ObjectPoolManager.h"

namespace {

void RideFrames(benchmark::State& state, bench::RideGame& game) {
  const int paidBefore = game.hud->tally.nearMisses;
  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    game.engine.Step();
  }
  bench::ReportAllocations(state, before);
  game.CheckStillRiding(state);
  state.counters["speed"] = game.rider->speed;
  state.counters["components"] = static_cast<double>(game.engine.LiveComponentCount());
  const int paid = game.hud->tally.nearMisses - paidBefore;
  state.counters["nearMisses"] = static_cast<double>(paid);
  // The traffic passes the bike's place about once a second: a minute without a near miss
  // means the frames measured no combo work.
  if (paid == 0 && state.iterations() >= 3600) {
    state.SkipWithError("a minute of riding paid no near miss");
  }
}

void BM_RideFrame(benchmark::State& state) {
  bench::RideGame game;
  if (game.Ride(state)) RideFrames(state, game);
}
BENCHMARK(BM_RideFrame)->Unit(benchmark::kMicrosecond);

// The ride beside `state.range(0)` more spare copies of the traffic, deactivated under the
// pool's object as the pool keeps its spares.
void BM_RideFrameLargeInactivePool(benchmark::State& state) {
  bench::RideGame game;
  auto* pool = game.engine.FindComponent<ObjectPoolManager>();
  if (!pool || pool->objectList.empty()) {
    state.SkipWithError("the game scene has no traffic pool");
    return;
  }
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    const eng::Prefab& source =
        pool->objectList[static_cast<std::size_t>(i) % pool->objectList.size()].prefab;
    // Switched off while built, as the pool makes its spares.
    const eng::Prefab spare{source.name, [&source](eng::SceneObject& root) {
                              source.build(root);
                              root.SetActive(false);
                            }};
    game.engine.Instantiate(spare, &pool->Owner());
  }
  if (game.Ride(state)) RideFrames(state, game);
}
BENCHMARK(BM_RideFrameLargeInactivePool)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
