// One full frame of a ride in the game scene as the game builds it: the rider moving and
// leaning, its sensor casting both rays and paying near misses, the HUD writing the score,
// the speed and the combo panel and setting the engine's pitch, the road streaming at the
// shipped traffic density, the traffic driving and the physics stepping. The frame must
// allocate nothing.
//
// So that the run never ends, the Sport bike rides at its top speed along the right lane
// limit with its box switched off: no place on the road is safe from the traffic, but a
// bike without a box never touches a car, while the cars of the right lanes pass within
// the rays' reach and pay near misses, so the combos keep opening and closing.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/ShopManager.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"

namespace {

constexpr int kSport = 3;

void BM_RideFrame(benchmark::State& state) {
  eng::Preferences prefs;
  eng::Preferences::SetCurrent(&prefs);
  prefs.SetInt("QB_actualmoto", kSport);
  UI_Manager::once = true;
  {
    eng::Engine engine(7);
    content::InstallGame(engine);
    engine.LoadScene(content::kGameScene);
    for (int i = 0; i < 5; ++i) engine.Step();  // the scene, the flow's seeding

    // What the garage's start control does, then the countdown's end.
    auto* shop = engine.FindComponent<ShopManager>();
    auto* hud = engine.FindComponent<UI_Manager>();
    auto* flow = engine.FindComponent<GameManager>();
    if (!shop || !hud || !flow) {
      state.SkipWithError("the game scene has no garage, HUD or game flow");
      return;
    }
    shop->SelectMoto(kSport);
    shop->ActiveMoto();
    hud->StartUI();
    flow->PlayGame();
    CrabMovement* rider = flow->GetPlayer();
    rider->GetTransform().SetLocalPosition({CrabMovement::limitdir, 0.5f, 0.0f});
    rider->Owner().GetComponent<eng::Collider>()->SetEnabled(false);

    for (int i = 0; i < 3600; ++i) engine.Step();  // a minute: at top speed, the road warm
    const int paidBefore = hud->tally.nearMisses;
    const auto before = bench::AllocationCount();
    for (auto _ : state) {
      engine.Step();
    }
    bench::ReportAllocations(state, before);
    if (rider->Crashed() || GameManager::gamecontroller != GameController::play) {
      state.SkipWithError("the run ended during the benchmark");
    }
    state.counters["speed"] = rider->speed;
    state.counters["components"] = static_cast<double>(engine.LiveComponentCount());
    state.counters["nearMisses"] = static_cast<double>(hud->tally.nearMisses - paidBefore);
  }
  GameManager::gamecontroller = GameController::pause;
  GameManager::fakescene = Fakescene::menu;
  eng::Preferences::SetCurrent(nullptr);
}
BENCHMARK(BM_RideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
