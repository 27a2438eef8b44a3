#pragma once
// A ride in the game scene as the game builds it, for the benchmarks of a ride's frames. So
// that the run never ends, the Sport bike rides at its top speed with its box switched off:
// no place on the road is safe from the traffic, but a bike without a box never touches a
// car. Its sensor's rays do not need the box: the bike keeps to the middle between two
// places the straight cars hold, in the left lane of its way, where cars pass on both sides
// within the rays' reach and pay near misses about once a second, as often as the
// autopilot's rides, so the combos keep opening and closing. (At the right lane limit no
// car passed within reach: the nearest place's cars ride over the bike, the next ones pass
// beyond the left ray.)

#include <benchmark/benchmark.h>

#include "content/GameContent.h"
#include "content/world/RoadLayout.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/ShopManager.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"

namespace bench {

// The game's state for one benchmark: the preference store and the flow's statics, put back
// when it ends.
class RideGame {
 public:
  static constexpr int kSport = 3;
  static constexpr float kBetweenHeldPlaces =
      (content::road::kCoveredX[4] + content::road::kCoveredX[5]) / 2.0f;

  RideGame() {
    eng::Preferences::SetCurrent(&prefs_);
    prefs_.SetInt("QB_actualmoto", kSport);
    UI_Manager::once = true;
    content::InstallGame(engine);
    engine.LoadScene(content::kGameScene);
    for (int i = 0; i < 5; ++i) engine.Step();  // the scene, the flow's seeding
  }
  ~RideGame() {
    GameManager::gamecontroller = GameController::pause;
    GameManager::fakescene = Fakescene::menu;
    eng::Preferences::SetCurrent(nullptr);
  }
  RideGame(const RideGame&) = delete;
  RideGame& operator=(const RideGame&) = delete;

  // What the garage's start control does, then the countdown's end, then a minute of riding
  // (at top speed, the road warm). False, with the benchmark skipped, when the scene lacks
  // a part of the ride.
  bool Ride(benchmark::State& state) {
    auto* shop = engine.FindComponent<ShopManager>();
    hud = engine.FindComponent<UI_Manager>();
    auto* flow = engine.FindComponent<GameManager>();
    if (!shop || !hud || !flow) {
      state.SkipWithError("the game scene has no garage, HUD or game flow");
      return false;
    }
    shop->SelectMoto(kSport);
    shop->ActiveMoto();
    hud->StartUI();
    flow->PlayGame();
    rider = flow->GetPlayer();
    rider->GetTransform().SetLocalPosition({kBetweenHeldPlaces, 0.5f, 0.0f});
    rider->Owner().GetComponent<eng::Collider>()->SetEnabled(false);
    for (int i = 0; i < 3600; ++i) engine.Step();
    return true;
  }

  // Skips the benchmark if the run ended while it was measured.
  void CheckStillRiding(benchmark::State& state) const {
    if (rider->Crashed() || GameManager::gamecontroller != GameController::play) {
      state.SkipWithError("the run ended during the benchmark");
    }
  }

  eng::Engine engine{7};
  UI_Manager* hud = nullptr;
  CrabMovement* rider = nullptr;

 private:
  eng::Preferences prefs_;
};

}  // namespace bench
