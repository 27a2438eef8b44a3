// Near misses, combos, the top-speed bonus and the crash on a car, in the headless game:
// cars are set down beside or ahead of the rider, the road's own traffic kept off.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label.h"
#include "game/run/ComboLinkUI.h"
#include "game/run/Deathcam.h"
#include "tests/scenario/RideHarness.h"

namespace {

using zxtest::RideGame;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHeldSpeed = 40.0f;  // closing on cars ahead at 25 units per second

struct BonusFixture : zxtest::RideFixtureBase {
  glm::vec3 RiderAt() { return Rider().GetTransform().Position(); }
  // A car whose near side is `gap` from the rider's centre, on one side, `ahead` along the road.
  CarObstacle& CarBeside(float side, float gap, float ahead, const char* tag = "Car") {
    const glm::vec3 at = RiderAt();
    CarObstacle& car = game->PlaceCar(
        {at.x + side * (gap + RideGame::kCarHalfWidth), 0.0f, at.z + ahead});
    car.Owner().SetTag(tag);
    return car;
  }
  // Frames until the rider is 5 units past the car (which drives on meanwhile).
  void RidePast(const eng::SceneObject& car) {
    game->Until([&] { return RiderAt().z > car.GetTransform().Position().z + 5.0f; }, 10.0);
  }
  std::string Label(const char* name) { return game->Dump()["labels"].value(name, std::string()); }
};

struct PassCase {
  const char* name;
  float side;  // +1 right, -1 left
  float gap;   // from the rider's centre to the car's side
  const char* tag;
  bool pays;
};

class NearMiss : public BonusFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(NearMiss, PaysWithinTheSidesReachOncePerPass) {
  Start();
  HoldSpeed(kHeldSpeed);
  const PassCase& c = GetParam();
  CarObstacle& car = CarBeside(c.side, c.gap, 20.0f, c.tag);
  RidePast(car.Owner());
  UI_Manager& hud = game->Hud();
  EXPECT_FALSE(Rider().Crashed());
  EXPECT_EQ(hud.auxbonus, c.pays ? 40 : 0);
  EXPECT_EQ(hud.tally.nearMisses, c.pays ? 1 : 0);  // once, though the ray saw it for frames
  EXPECT_EQ(car.GetPass(), !c.pays);
  const auto effects = game->Dump()["rider"]["effects"];
  EXPECT_EQ(effects[c.side > 0 ? "finaRight" : "finaLeft"], c.pays);
  if (c.pays) {
    EXPECT_EQ(Label("combodefine"), "Overtake");
    EXPECT_EQ(Label("multiplierlabel"), "+40");
    game->Seconds(1.3);  // the streak closes itself after 1.2 s
    EXPECT_FALSE(game->Dump()["rider"]["effects"][c.side > 0 ? "finaRight" : "finaLeft"]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BothSides, NearMiss,
    ::testing::Values(PassCase{"CarRightAt2_4", 1, 2.4f, "Car", true},
                      PassCase{"CarRightAt2_6", 1, 2.6f, "Car", false},
                      PassCase{"CarLeftAt2_4", -1, 2.4f, "Car", false},
                      PassCase{"CarLeftAt2_2", -1, 2.2f, "Car", true},
                      PassCase{"StoneRightAt1_3", 1, 1.3f, "Stone", true},
                      PassCase{"StoneLeftAt1_3", -1, 1.3f, "Stone", false},
                      PassCase{"UntaggedRightAt1_0", 1, 1.0f, "Untagged", false}),
    [](const ::testing::TestParamInfo<PassCase>& p) { return std::string(p.param.name); });

TEST_F(BonusFixture, ACloserColliderHidesACarBehindIt) {
  Start();
  HoldSpeed(kHeldSpeed);
  CarObstacle& car = CarBeside(1, 2.0f, 20.0f);
  eng::SceneObject& wall = game->Engine().CreateObject("Wall");
  wall.GetTransform().SetPosition({RiderAt().x + 1.2f, 0.0f, RiderAt().z + 20.0f});
  wall.AddComponent<eng::Collider>(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.2f, 2.0f, 80.0f), true);
  RidePast(car.Owner());
  EXPECT_EQ(game->Hud().auxbonus, 0);
}

TEST_F(BonusFixture, NoNearMissIsPaidWhilePausedAndThePassCountsOnResuming) {
  Start();
  HoldSpeed(kHeldSpeed);
  game->Click("Pausebackbutton");
  ASSERT_EQ(GameManager::gamecontroller, GameController::pause);
  CarObstacle& car = CarBeside(1, 2.0f, 0.0f);
  game->Seconds(1.0);
  EXPECT_EQ(game->Hud().auxbonus, 0);
  EXPECT_TRUE(car.GetPass());
  game->Click("UnPauseGame");
  game->Frame();
  EXPECT_EQ(game->Hud().auxbonus, 40);
}

TEST_F(BonusFixture, BonusesLessThanTwoSecondsApartFormOneComboThatClosesTwoSecondsAfterTheLast) {
  Start();
  HoldSpeed(kHeldSpeed);
  UI_Manager& hud = game->Hud();
  // The rider closes at 25 units per second: 37.5 units apart is 1.5 s apart.
  CarBeside(1, 2.0f, 20.0f);
  CarBeside(1, 2.0f, 20.0f + 1.5f * (kHeldSpeed - 15.0f));
  ASSERT_TRUE(game->Until([&] { return hud.auxbonus == 40; }, 5.0));
  const auto first = game->Engine().GetTime().frameCount;
  EXPECT_EQ(Label("multiplierlabel"), "+40");
  ASSERT_TRUE(game->Until([&] { return hud.auxbonus == 80; }, 5.0));
  const auto second = game->Engine().GetTime().frameCount;
  EXPECT_NEAR(static_cast<double>(second - first), 90.0, 2.0);
  EXPECT_EQ(Label("multiplierlabel"), "+80");
  EXPECT_EQ(hud.scorebonus, 0.0f);  // nothing banked while the combo is open
  const std::string scoreBefore = Label("score");

  ASSERT_TRUE(game->Until([&] { return hud.scorebonus == 80.0f; }, 5.0));
  EXPECT_NEAR(static_cast<double>(game->Engine().GetTime().frameCount - second), 120.0, 1.0);
  EXPECT_EQ(hud.acumulatebonus, 0);
  const eng::Animator& panel = *hud.combo->GetComponent<eng::Animator>();
  EXPECT_EQ(panel.FiredCount("NewCombo"), 2u);
  EXPECT_EQ(panel.FiredCount("Finish"), 1u);
  // The panel's relay for its animation events drives that same animator.
  const ComboLinkUI* relay = hud.combo->GetComponent<ComboLinkUI>();
  ASSERT_NE(relay, nullptr);
  EXPECT_EQ(relay->animator.Get(), &panel);
  // The score shows the distance (as the HUD last copied it) plus the banked bonus.
  EXPECT_EQ(Label("score"), std::to_string(static_cast<int>(hud.scoretotal + 80.0f)));
  EXPECT_GE(std::stoi(Label("score")), std::stoi(scoreBefore) + 80);
}

TEST_F(BonusFixture, ABonusInPauseChangesNothingAndTheOpenComboStillClosesOnTime) {
  Start();
  HoldSpeed(kHeldSpeed);
  UI_Manager& hud = game->Hud();
  CarBeside(-1, 2.0f, 20.0f);
  ASSERT_TRUE(game->Until([&] { return hud.auxbonus == 40; }, 5.0));
  const auto paid = game->Engine().GetTime().frameCount;
  game->Seconds(1.0);
  game->Click("Pausebackbutton");
  hud.SetExtrapoints(70, "Tilt");
  EXPECT_EQ(hud.auxbonus, 40);
  EXPECT_EQ(hud.acumulatebonus, 40);
  ASSERT_TRUE(game->Until([&] { return hud.scorebonus == 40.0f; }, 5.0));
  EXPECT_NEAR(static_cast<double>(game->Engine().GetTime().frameCount - paid), 120.0, 1.0);
}

TEST_F(BonusFixture, TopSpeedPaysOnceAtSeventyFiveAndIsArmedAgainBelowItOrByTheBrake) {
  Start({{"QB_actualmoto", 3}, {"QB_mymotos", "0, 3"}});  // the Sport bike: top speed 94
  CrabMovement& rider = Rider();
  UI_Manager& hud = game->Hud();
  ASSERT_TRUE(game->Until([&] { return hud.tally.topSpeeds == 1; }, 10.0));
  EXPECT_GE(rider.speed, 75.0f);
  EXPECT_LT(rider.speed, 75.0f + 3.0f * 24.0f * kFrame);
  EXPECT_EQ(hud.auxbonus, 100);
  EXPECT_EQ(Label("combodefine"), "Top Speed");
  EXPECT_FALSE(UI_Manager::once);
  auto effects = game->Dump()["rider"]["effects"];
  EXPECT_TRUE(effects["trailAnchor"]);  // the fire trail shows behind the bike
  EXPECT_EQ(effects["trails"], 1);
  game->Seconds(1.0);
  EXPECT_EQ(hud.tally.topSpeeds, 1);  // staying above pays nothing more

  // Below 75 (without the brake) it is armed again, and rising pays again.
  HoldSpeed(74.9f);
  game->Frame();
  EXPECT_TRUE(UI_Manager::once);
  rider.speedmax = 94.0f;
  ASSERT_TRUE(game->Until([&] { return hud.tally.topSpeeds == 2; }, 5.0));

  // Braking above 75 does not arm it; releasing the brake does.
  ASSERT_TRUE(game->Until([&] { return rider.speed >= 85.0f; }, 5.0));
  game->Press("ButtonBreak");
  game->Frames(3);
  EXPECT_GE(rider.speed, 75.0f);
  EXPECT_FALSE(UI_Manager::once);
  game->Release("ButtonBreak");
  game->Frame();
  EXPECT_EQ(hud.tally.topSpeeds, 3);
}

TEST_F(BonusFixture, TouchingACarCrashesFrontAndTheResultsTakeTheShownScore3Point5SecondsLater) {
  Start();
  HoldSpeed(kHeldSpeed);
  game->PlaceCar({RiderAt().x, 0.0f, RiderAt().z + 15.0f});
  ASSERT_TRUE(game->Until([&] { return Rider().Crashed(); }, 5.0));
  const auto crash = game->Engine().GetTime().frameCount;
  CrabMovement& rider = Rider();
  EXPECT_EQ(rider.FirstDeath(), DeathTypes::front);
  EXPECT_EQ(GameManager::gamecontroller, GameController::end);
  const std::string shown = Label("score");

  // The figure leaves the bike as a ragdoll, thrown up and forward.
  EXPECT_EQ(rider.player->Parent(), nullptr);
  eng::Rigidbody& body = *rider.ragdoll;
  EXPECT_FALSE(body.IsKinematic());
  EXPECT_TRUE(body.UseGravity());
  game->Frame();
  EXPECT_GT(body.Velocity().y, 0.0f);
  EXPECT_GT(body.Velocity().z, 0.0f);
  EXPECT_FALSE(rider.motoragdoll->IsKinematic());
  EXPECT_EQ(rider.motoragdoll->Mass(), 1000.0f);

  // The crash camera follows the body from 5 above and 15 behind.
  GameManager& flow = *game->Engine().FindComponent<GameManager>();
  EXPECT_FALSE(flow.maincamera->ActiveSelf());
  ASSERT_TRUE(flow.deathcam->ActiveSelf());
  game->Frames(10);
  const glm::vec3 camera = flow.deathcam->GetTransform().Position();
  const glm::vec3 target = body.GetTransform().Position();
  EXPECT_NEAR(camera.y - target.y, 5.0f, 1e-3f);
  EXPECT_NEAR(camera.z - target.z, -15.0f, 1e-3f);

  ASSERT_TRUE(
      game->Until([] { return GameManager::gamecontroller == GameController::pause; }, 5.0));
  EXPECT_NEAR(static_cast<double>(game->Engine().GetTime().frameCount - crash), 210.0, 1.0);
  EXPECT_TRUE(flow.maincamera->ActiveSelf());
  EXPECT_FALSE(flow.deathcam->ActiveSelf());
  EXPECT_EQ(Label("scorelabel"), shown);
  EXPECT_EQ(game->Results().scoretotal, std::stoi(shown));
}

}  // namespace
