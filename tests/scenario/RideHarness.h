#pragma once
// The headless game in the test's own process, for ride scenarios that need a hand on the
// scene: a car set down beside the rider, the traffic kept off the road, a number read the
// moment it changes. Everything else goes through the game's own controls and keys.

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Controls.h"
#include "app/Dump.h"
#include "app/GameSession.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/ResultManager.h"
#include "game/run/UI_Manager.h"
#include "game/world/CarObstacle.h"
#include "game/world/Playincontact.h"
#include "services/analytics/AnalyticsManager.h"
#include "tests/support/TempDir.h"

namespace zxtest {

class RideGame {
 public:
  static constexpr float kCarHalfWidth = 1.2f;  // a traffic car's trigger

  // A game on a fresh data folder holding `prefs` (nothing: a first launch); `tweak` may
  // change the session's other settings (the platform, a screen).
  explicit RideGame(const nlohmann::json& prefs = nlohmann::json::object(), std::uint64_t seed = 1,
                    const std::function<void(zx::SessionSettings&)>& tweak = {}) {
    if (!prefs.empty()) std::ofstream(data_.Path() / "prefs.json") << prefs.dump();
    UI_Manager::once = true;  // process-wide, like the two run states
    zx::SessionSettings settings;
    settings.dataDir = data_.Path();
    settings.openPreferences = zx::PreferencesIn(settings.dataDir);
    settings.seed = seed;
    // The game's analytics as the program has them.
    settings.analytics = []() -> Vantorel::Analytics::IAnalyticsLogger& {
      return Vantorel::Analytics::AnalyticsManager::Instance();
    };
    settings.startAdNetwork = [] { plat::AdMediation::StartLaunch(plat::AdBehaviour::Fill); };
    if (tweak) tweak(settings);
    session_ = std::make_unique<zx::GameSession>(settings);
  }

  eng::Engine& Engine() { return session_->Engine(); }
  zx::GameSession& Session() { return *session_; }
  const std::filesystem::path& DataFolder() const { return data_.Path(); }

  // Traffic cars of the road are switched off as they come out, every frame.
  bool noTraffic = false;

  void Frame() {
    session_->Step();
    if (noTraffic) ClearTraffic();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(static_cast<int>(eng::Time::FramesFor(s))); }
  // Frames until `done` holds (true), or `limitSeconds` have passed (false).
  bool Until(const std::function<bool()>& done, double limitSeconds = 30.0) {
    for (std::uint64_t i = 0, n = eng::Time::FramesFor(limitSeconds); i < n; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // Pointer down and/or up on the control of that name, then one frame.
  void Click(const std::string& control) { Pointer(control, true, true); }
  void Press(const std::string& control) { Pointer(control, true, false); }
  void Release(const std::string& control) { Pointer(control, false, true); }
  void CloseIfShown(const std::string& control) {
    if (zx::FindControl(Engine(), control).usable) Click(control);
  }
  // Frames until play-again can be pressed (true), or `limitSeconds` have passed (false);
  // the review question of the first results of a program run is declined on the way.
  bool UntilPlayAgain(double limitSeconds = 15.0) {
    return Until(
        [this] {
          CloseIfShown("CloseReviewPopup");
          return zx::FindControl(Engine(), "PlayAgain").usable;
        },
        limitSeconds);
  }
  void Key(eng::Key key, bool down) { Engine().GetInput().QueueKey(key, down); }
  void Tilt(float g) { Engine().GetInput().SetAccelerationX(g); }

  // Menu, garage, the equipped bike's start and its countdown: true once the run is in play.
  bool ToRide() {
    if (!Until([this] { return zx::FindControl(Engine(), "SetFakeSceneStore").usable; })) {
      return false;
    }
    Click("SetFakeSceneStore");
    Frame();
    CloseIfShown("CloseTutorialStore");  // the tutorial pages of a first launch
    Click("ActiveMoto");
    Frame();
    CloseIfShown("CloseTutorialGameplay");
    return Until([] { return GameManager::gamecontroller == GameController::play; }, 10.0);
  }

  CrabMovement& Rider() {
    CrabMovement* rider = Engine().FindComponent<GameManager>()->GetPlayer();
    EXPECT_NE(rider, nullptr);
    return *rider;
  }
  UI_Manager& Hud() { return *Engine().FindComponent<UI_Manager>(); }
  ResultManager& Results() { return *Engine().FindComponent<ResultManager>(); }
  nlohmann::json Dump() { return nlohmann::json::parse(zx::DumpText(*session_)); }

  // A traffic car standing at `position` (world), driving along +z (frente) or -z.
  CarObstacle& PlaceCar(const glm::vec3& position, bool frente = true) {
    eng::SceneObject& car = Engine().CreateObject("TestCar");
    car.SetTag("Car");
    car.GetTransform().SetPosition(position);
    car.AddComponent<eng::Collider>(glm::vec3(0.0f, 0.8f, 0.0f),
                                    glm::vec3(2.0f * kCarHalfWidth, 1.6f, 4.6f), true);
    auto& obstacle = car.AddComponent<CarObstacle>();
    obstacle.frente = frente;
    return obstacle;
  }

  // The same with the road's cars' solid body and contact sound, which a wreck bumps into.
  CarObstacle& PlaceSolidCar(const glm::vec3& position, bool frente = true) {
    CarObstacle& car = PlaceCar(position, frente);
    car.Owner().AddComponent<eng::Collider>(glm::vec3(0.0f, 0.75f, 0.0f),
                                            glm::vec3(2.0f * kCarHalfWidth - 0.2f, 1.5f, 4.4f));
    car.Owner().AddComponent<Playincontact>().audioID = "gp_car";
    return car;
  }

  void ClearTraffic() {
    std::vector<CarObstacle*> cars;
    Engine().FindComponents(cars);
    for (CarObstacle* car : cars) {
      if (car->Owner().Name() != "TestCar") car->Owner().SetActive(false);
    }
  }

 private:
  void Pointer(const std::string& control, bool down, bool up) {
    const zx::ControlLookup lookup = zx::FindControl(Engine(), control);
    ASSERT_TRUE(lookup.usable) << lookup.problem;
    using Phase = eng::PointerEvent::Phase;
    // Each control is touched by a finger of its own, so that several can be held at once.
    auto [finger, fresh] = fingers_.try_emplace(control, static_cast<int>(fingers_.size()));
    if (down) Engine().GetInput().QueuePointer({Phase::Down, finger->second, lookup.centre});
    if (up) Engine().GetInput().QueuePointer({Phase::Up, finger->second, lookup.centre});
    Frame();
  }

  std::map<std::string, int> fingers_;

  TempDir data_;
  std::unique_ptr<zx::GameSession> session_;
};

// The fixture the ride's in-process tests share: the game in a ride without traffic, and the
// rider's speed held where a test wants it.
struct RideFixtureBase : ::testing::Test {
  std::unique_ptr<RideGame> game;

  void Start(const nlohmann::json& prefs = nlohmann::json::object()) {
    game = std::make_unique<RideGame>(prefs);
    game->noTraffic = true;
    ASSERT_TRUE(game->ToRide());
  }
  CrabMovement& Rider() { return game->Rider(); }
  // The speed held where it is: above the top speed the bike neither gains nor loses.
  void HoldSpeed(float speed) {
    Rider().speedmax = speed - 10.0f;
    Rider().speed = speed;
  }
};

}  // namespace zxtest
