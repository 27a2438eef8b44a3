// One frame of the road and its traffic while riding at top speed: the cars drive, the
// physics sees their triggers, the road streams segments and the pool hands out and takes
// back groups. At the shipped traffic and at ten times as many cars per group; the frame
// allocates nothing once the road is warm.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "content/world/Road.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/run/GameManager.h"
#include "game/world/CarObstacle.h"

namespace {

void BM_RoadFrame(benchmark::State& state) {
  GameManager::gamecontroller = GameController::play;
  eng::Engine engine(7);
  content::RoadOptions options;
  options.trafficDensity = static_cast<int>(state.range(0));
  const content::RoadParts road = content::BuildRoad(engine, options);
  eng::Transform& tracker = road.tracker->GetTransform();
  constexpr float kStep = 115.0f / 60.0f;
  auto frame = [&] {
    tracker.Translate({0.0f, 0.0f, kStep});
    engine.Step();
  };
  for (int i = 0; i < 3600; ++i) frame();  // a minute: several laps of the cycle

  std::vector<CarObstacle*> cars;
  engine.FindComponents(cars, true);
  double driving = 0.0;
  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    frame();
  }
  bench::ReportAllocations(state, before);
  for (const CarObstacle* car : cars) driving += car->Owner().ActiveInHierarchy() ? 1.0 : 0.0;
  state.counters["cars"] = driving;
  state.counters["components"] = static_cast<double>(engine.LiveComponentCount());
  GameManager::gamecontroller = GameController::pause;
}
BENCHMARK(BM_RoadFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
