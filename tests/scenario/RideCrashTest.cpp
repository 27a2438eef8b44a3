// How a crash lands, in the headless game: the figure flies on into the car it hit, which
// sounds its contact, tumbles, bounces and comes to rest; the bike falls onto its side; the
// crash camera shakes; the screen flashes; the ride's buttons dim and take no touch until
// the results. Cars are set down by the test, the road's own traffic kept off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "tests/scenario/RideHarness.h"
#include "tests/support/CountingAllocator.h"

namespace {

using zxtest::RideGame;

constexpr float kHeldSpeed = 60.0f;

struct CrashFixture : zxtest::RideFixtureBase {
  glm::vec3 RiderAt() { return Rider().GetTransform().Position(); }
  // Rides at kHeldSpeed into a car `ahead` along the road and `side` across (its centre),
  // steering `steer` (-1, 0, +1) meanwhile; true once crashed.
  bool CrashInto(float ahead, float side, bool frente, int steer) {
    Start();
    HoldSpeed(kHeldSpeed);
    game->PlaceSolidCar({RiderAt().x + side, 0.0f, RiderAt().z + ahead}, frente);
    if (steer != 0) game->Press(steer < 0 ? "ButtonLeft" : "ButtonRight");
    return game->Until([&] { return Rider().Crashed(); }, 5.0);
  }
  // Where `id` was started after `after` in the game's list of sounds, or -1.
  int SoundAfter(const std::string& id, const std::string& after) {
    const auto& started = game->Session().AudioStarted().Last();
    const auto from = std::find(started.begin(), started.end(), after);
    const auto at = std::find(from, started.end(), id);
    return at == started.end() ? -1 : static_cast<int>(at - started.begin());
  }
  eng::SceneObject* Find(const char* name) { return game->Engine().FindObject(name); }
};

struct HitCase {
  const char* name;
  float ahead;  // the car's centre along the road from the rider's, at the start
  float side;   // and across
  bool frente;  // it drives the rider's way
  int steer;
};

class HitCar : public CrashFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitCar, TheWreckBumpsIntoTheCarItHitWhichSoundsItsContact) {
  const HitCase& c = GetParam();
  ASSERT_TRUE(CrashInto(c.ahead, c.side, c.frente, c.steer));
  game->Seconds(0.5);
  EXPECT_GT(SoundAfter("gp_car", "gp_crash"), 0) << ::testing::PrintToString(
      game->Session().AudioStarted().Last());
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, HitCar,
    ::testing::Values(HitCase{"IntoTheBackOfACarAhead", 20.0f, 0.0f, true, 0},
                      HitCase{"HeadOnIntoAnOncomingCar", 40.0f, 0.0f, false, 0},
                      HitCase{"SteeringIntoACarAlongside", 3.0f, 2.4f, true, +1},
                      HitCase{"CaughtByTheCornerOfACar", 25.0f, 1.5f, true, 0}),
    [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

TEST_F(CrashFixture, TheFigureTumblesBouncesAndComesToRestAndTheBikeFallsOntoItsSide) {
  ASSERT_TRUE(CrashInto(20.0f, 0.0f, true, 0));
  CrabMovement& rider = Rider();
  eng::Rigidbody& figure = *rider.ragdoll;
  const float startY = figure.GetTransform().Position().y;
  float highest = startY;
  float turned = 0.0f;  // degrees the figure turned, frame by frame
  int bounces = 0;
  bool falling = false;
  glm::quat last = figure.GetTransform().Rotation();
  // Up to the hand-over to the results, 3.5 s after the crash.
  for (int frame = 0; frame < 200; ++frame) {
    game->Frame();
    const glm::quat now = figure.GetTransform().Rotation();
    turned += glm::degrees(glm::angle(now * glm::inverse(last)));
    last = now;
    highest = std::max(highest, figure.GetTransform().Position().y);
    const float vy = figure.Velocity().y;
    if (vy < -1.0f) falling = true;
    if (falling && vy > 0.5f) {
      ++bounces;
      falling = false;
    }
  }
  EXPECT_GT(highest, startY + 1.0f);  // thrown up
  EXPECT_GT(turned, 360.0f);          // head over heels at least once
  EXPECT_GE(bounces, 1);
  EXPECT_LT(glm::length(figure.Velocity()), 0.5f);  // at rest before the results
  EXPECT_LT(glm::length(figure.AngularVelocity()), 0.5f);
  // The bike's body lies on its side.
  const glm::vec3 up = rider.motoMesh->GetTransform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_LT(up.y, 0.35f);
}

TEST_F(CrashFixture, TheCrashCameraShakesBrieflyAndTheScreenFlashes) {
  ASSERT_TRUE(CrashInto(20.0f, 0.0f, true, 0));
  eng::SceneObject* lens = Find("CrashLens");
  eng::SceneObject* holder = Find("CrashFlash");
  ASSERT_NE(holder, nullptr);
  eng::SceneObject* flash = holder->Children().front().get();
  ASSERT_NE(lens, nullptr);
  ASSERT_NE(flash, nullptr);
  float shook = 0.0f;
  game->Frame();
  EXPECT_TRUE(flash->ActiveSelf());
  const float firstAlpha = flash->GetComponent<eng::Image>()->colour.a;
  EXPECT_GT(firstAlpha, 0.5f);
  for (int frame = 0; frame < 20; ++frame) {
    game->Frame();
    shook = std::max(shook, glm::length(lens->GetTransform().LocalPosition()));
  }
  EXPECT_GT(shook, 0.1f);
  EXPECT_LT(flash->GetComponent<eng::Image>()->colour.a, firstAlpha);
  game->Seconds(1.0);
  EXPECT_LT(glm::length(lens->GetTransform().LocalPosition()), 1e-4f);
  EXPECT_FALSE(flash->ActiveSelf());
}

TEST_F(CrashFixture, TheRideButtonsDimAndTakeNoTouchFromTheCrashToTheResults) {
  Start();
  const char* const kButtons[] = {"ButtonLeft", "ButtonRight", "ButtonBreak", "ButtonNitro"};
  for (const char* name : kButtons) EXPECT_TRUE(zx::FindControl(game->Engine(), name).usable);
  const eng::Label* sign = Find("ButtonLeftSign")->GetComponent<eng::Label>();
  const float shown = sign->colour.a;
  const glm::vec2 brake = zx::FindControl(game->Engine(), "ButtonBreak").centre;
  HoldSpeed(kHeldSpeed);
  game->PlaceSolidCar({RiderAt().x, 0.0f, RiderAt().z + 20.0f});
  ASSERT_TRUE(game->Until([&] { return Rider().Crashed(); }, 5.0));
  game->Frame();
  for (const char* name : kButtons) {
    const zx::ControlLookup lookup = zx::FindControl(game->Engine(), name);
    EXPECT_FALSE(lookup.usable) << name;
    EXPECT_EQ(lookup.problem.find("not interactable") != std::string::npos, true) << name;
  }
  EXPECT_LT(sign->colour.a, shown * 0.5f);
  // A touch on the brake does nothing.
  using Phase = eng::PointerEvent::Phase;
  game->Engine().GetInput().QueuePointer({Phase::Down, 0, brake});
  game->Frame();
  EXPECT_FALSE(zx::FindControl(game->Engine(), "ButtonBreak").usable);
  EXPECT_FALSE(Rider().brake);
  ASSERT_TRUE(game->UntilPlayAgain(30.0));  // the review question declined on the way
  EXPECT_FALSE(zx::FindControl(game->Engine(), "ButtonNitro").usable);
}

// A crash is part of the ride, and no frame of a ride allocates on the heap: nor does the one
// the rider crashes in (the figure turns into a ragdoll, the bike is thrown, the flow ends).
TEST_F(CrashFixture, TheFrameOfTheCrashAllocatesNothing) {
  Start();
  HoldSpeed(kHeldSpeed);
  game->PlaceSolidCar({RiderAt().x, 0.0f, RiderAt().z + 25.0f});
  std::uint64_t allocations = 0;
  for (int frame = 0; frame < 300 && !Rider().Crashed(); ++frame) {
    const std::uint64_t before = zxtest::AllocationCount();
    game->Session().Step();
    allocations = zxtest::AllocationCount() - before;
    game->ClearTraffic();
  }
  ASSERT_TRUE(Rider().Crashed());
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
