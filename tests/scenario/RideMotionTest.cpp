// The rider's motion in the headless game: acceleration and wind, the brake floor, touch,
// key and tilt steering with their lane limits, the lean limits, and the wheelie with its
// crash and its bonus. Traffic is kept off the road so that only the rider's numbers count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/input/Input.h"
#include "game/run/FxManager.h"
#include "tests/scenario/RideHarness.h"
#include "tests/support/CountingAllocator.h"

namespace {

using zxtest::RideGame;

constexpr float kFrame = 1.0f / 60.0f;

struct RideFixture : zxtest::RideFixtureBase {
  bool WindShown() {
    const FxManager* fx = game->Engine().FindComponent<FxManager>();
    return fx->windfx->ActiveSelf();
  }
};

TEST_F(RideFixture, TheScooterGainsNinePerSecondWindsAtFiftyAndStopsPastSixtySix) {
  Start();
  CrabMovement& rider = Rider();
  ASSERT_EQ(rider.mototype, MotoType::lambreta);
  float last = rider.speed;
  bool windSeen = false;
  int frames = 0;
  while (rider.speed <= 66.0f && frames++ < 600) {
    game->Frame();
    EXPECT_NEAR(rider.speed - last, 9.0f * kFrame, 1e-4f) << "at " << last;
    // The wind streaks come on in the first frame at 50 or more, and not before.
    EXPECT_EQ(WindShown(), rider.speed >= 50.0f) << "at " << rider.speed;
    windSeen = windSeen || WindShown();
    last = rider.speed;
  }
  EXPECT_TRUE(windSeen);
  EXPECT_GT(rider.speed, 66.0f);
  EXPECT_LE(rider.speed, 66.0f + 9.0f * kFrame + 1e-4f);
  game->Seconds(1.0);
  EXPECT_EQ(rider.speed, last);  // no drag, no more gain
  // The HUD shows twice the speed, truncated.
  EXPECT_EQ(game->Dump()["labels"]["speedlabel"],
            std::to_string(static_cast<int>(2 * last)) + " km/h");
}

TEST_F(RideFixture, BrakingLosesItsPowerPerSecondDownToTheFloorAndHoldsThere) {
  Start();
  CrabMovement& rider = Rider();
  game->Until([&] { return rider.speed >= 55.0f; });
  rider.speed = 60.0f;
  game->Press("ButtonBreak");  // this frame already brakes: 60 - 1
  EXPECT_TRUE(rider.brake);
  EXPECT_NEAR(rider.speed, 59.0f, 1e-4f);
  auto effects = game->Dump()["rider"]["effects"];
  EXPECT_TRUE(effects["brakeLight"]);
  EXPECT_TRUE(effects["trailAnchor"]);
  EXPECT_EQ(effects["trails"], 1);
  EXPECT_FALSE(effects["wind"]);
  for (float expected = 58.0f; expected >= 39.0f; expected -= 1.0f) {
    game->Frame();
    EXPECT_NEAR(rider.speed, expected, 1e-3f);
  }
  game->Seconds(0.5);
  EXPECT_NEAR(rider.speed, 39.0f, 1e-3f);  // below the floor braking holds the speed

  // From 40.5 one more frame gives 39.5, and there it stays.
  rider.speed = 40.5f;
  game->Frame();
  EXPECT_NEAR(rider.speed, 39.5f, 1e-4f);
  game->Frames(30);
  EXPECT_NEAR(rider.speed, 39.5f, 1e-4f);

  UI_Manager::once = false;
  game->Release("ButtonBreak");
  EXPECT_FALSE(rider.brake);
  EXPECT_TRUE(UI_Manager::once);  // releasing the brake re-arms the top-speed bonus
  effects = game->Dump()["rider"]["effects"];
  EXPECT_FALSE(effects["brakeLight"]);
  EXPECT_FALSE(effects["trailAnchor"]);
}

// Each brake shows a trail behind the bike and letting go takes it away, and no brake
// allocates on the heap (a ride allocates nothing): the trail, made before the ride, is
// shown again, not built, however late the first brake comes.
TEST_F(RideFixture, BrakingAgainShowsTheTrailAgainWithoutAllocating) {
  Start();
  HoldSpeed(60.0f);
  eng::SceneObject* anchor = Rider().braketrailfx.Get();
  ASSERT_NE(anchor, nullptr);
  const auto shownTrails = [&] {
    int shown = 0;
    for (const auto& child : anchor->Children()) {
      shown += child->ActiveInHierarchy() && child->Name() == "BrakeTrail" ? 1 : 0;
    }
    return shown;
  };
  // The brake key pressed or let go, then a quarter of a second; the allocations counted are
  // those of the frame that shows or takes away the trail (the frames after it bring out new
  // cars of the road's pool, which the test switches off but whose first frames allocate).
  std::uint64_t allocations = 0;
  const auto brake = [&](bool down) {
    game->Key(eng::Key::Down, down);
    const std::uint64_t before = zxtest::AllocationCount();
    game->Session().Step();
    allocations += zxtest::AllocationCount() - before;
    game->ClearTraffic();
    game->Seconds(0.25);
    HoldSpeed(60.0f);
  };
  for (int press = 0; press < 5; ++press) {
    brake(true);
    EXPECT_TRUE(Rider().brake);
    EXPECT_EQ(shownTrails(), 1) << "press " << press;
    EXPECT_EQ(game->Dump()["rider"]["effects"]["trails"], 1) << "press " << press;
    brake(false);
    EXPECT_EQ(shownTrails(), 0) << "press " << press;
    EXPECT_EQ(game->Dump()["rider"]["effects"]["trails"], 0) << "press " << press;
  }
  EXPECT_EQ(allocations, 0u);
}

// Touch steering by the on-screen buttons and by the keys, to either side: 0.25 of the speed
// per second sideways, a quarter of that with the wheelie button held, and back to centre past
// the side's lane limit.
struct SteerCase {
  const char* name;
  float side;                                 // -1 left, +1 right
  std::function<void(RideGame&, bool)> hold;  // hold (true) or let go (false)
};

void PrintTo(const SteerCase& c, std::ostream* out) { *out << c.name; }

void HoldControl(RideGame& g, const char* name, bool down) {
  // Queue the pointer without stepping: the case steps itself.
  const auto control = zx::FindControl(g.Engine(), name);
  using Phase = eng::PointerEvent::Phase;
  g.Engine().GetInput().QueuePointer({down ? Phase::Down : Phase::Up, 0, control.centre});
}

class TouchSteering : public RideFixture, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(TouchSteering, MovesAQuarterOfTheSpeedAndStopsAtTheSidesLaneLimit) {
  Start();
  CrabMovement& rider = Rider();
  const float side = GetParam().side;
  bool& held = side < 0 ? rider.touchleft : rider.touchright;
  HoldSpeed(60.0f);
  GetParam().hold(*game, true);
  game->Frame();  // the press is applied at the start of this frame
  float x = rider.GetTransform().Position().x;
  game->Frame();
  EXPECT_NEAR(rider.GetTransform().Position().x - x, side * 0.25f, 1e-4f);
  EXPECT_TRUE(held);

  // With the wheelie button held: a quarter of it (the bike is lifting, not steering: the
  // wheelie waits until the rider goes straight).
  game->Key(eng::Key::W, true);
  game->Frame();
  x = rider.GetTransform().Position().x;
  game->Frame();
  EXPECT_NEAR(rider.GetTransform().Position().x - x, side * 0.0625f, 1e-4f);
  game->Key(eng::Key::W, false);
  game->Frame();

  // Past the side's limit (-12.5 on the left, 10.5 on the right): back to centre, and no
  // movement at all in that frame.
  const glm::vec3 local = rider.GetTransform().LocalPosition();
  rider.GetTransform().SetLocalPosition({side < 0 ? -12.6f : 10.6f, local.y, local.z});
  const glm::vec3 before = rider.GetTransform().Position();
  game->Frame();
  EXPECT_EQ(rider.GetTransform().Position(), before);
  EXPECT_TRUE(rider.touchcenter);
  EXPECT_FALSE(held);
  game->Frame();  // a centre frame: forward only
  EXPECT_FLOAT_EQ(rider.GetTransform().Position().x, before.x);
  EXPECT_NEAR(rider.GetTransform().Position().z - before.z, 1.0f, 1e-3f);
  GetParam().hold(*game, false);
  game->Frame();
}

INSTANTIATE_TEST_SUITE_P(
    ButtonsAndKeys, TouchSteering,
    ::testing::Values(
        SteerCase{"ButtonLeft", -1.0f,
                  [](RideGame& g, bool down) { HoldControl(g, "ButtonLeft", down); }},
        SteerCase{"KeyA", -1.0f, [](RideGame& g, bool down) { g.Key(eng::Key::A, down); }},
        SteerCase{"KeyLeft", -1.0f, [](RideGame& g, bool down) { g.Key(eng::Key::Left, down); }},
        SteerCase{"ButtonRight", 1.0f,
                  [](RideGame& g, bool down) { HoldControl(g, "ButtonRight", down); }},
        SteerCase{"KeyD", 1.0f, [](RideGame& g, bool down) { g.Key(eng::Key::D, down); }},
        SteerCase{"KeyRight", 1.0f, [](RideGame& g, bool down) { g.Key(eng::Key::Right, down); }}),
    [](const ::testing::TestParamInfo<SteerCase>& p) { return std::string(p.param.name); });

TEST_F(RideFixture, ReleasingASteeringKeyCentresAndTheOtherSideTakesOver) {
  Start();
  CrabMovement& rider = Rider();
  game->Key(eng::Key::D, true);
  game->Frame();
  EXPECT_TRUE(rider.touchright);
  game->Key(eng::Key::Left, true);  // pressed last: it wins
  game->Frame();
  EXPECT_TRUE(rider.touchleft);
  game->Key(eng::Key::Left, false);  // back to the one still held
  game->Frame();
  EXPECT_TRUE(rider.touchright);
  game->Key(eng::Key::D, false);
  game->Frame();
  EXPECT_TRUE(rider.touchcenter);
}

TEST_F(RideFixture, TiltSteersByTheAccelerometerWithinTheLaneLimits) {
  Start({{"control", 1}});
  CrabMovement& rider = Rider();
  ASSERT_EQ(rider.controlmode, ControlMode::acell);
  EXPECT_EQ(game->Dump()["rider"]["controlmode"], "acell");
  HoldSpeed(60.0f);
  auto stepX = [&] {
    const float x = rider.GetTransform().Position().x;
    game->Frame();
    return rider.GetTransform().Position().x - x;
  };
  game->Tilt(0.1f);
  EXPECT_FLOAT_EQ(stepX(), 0.0f);  // within the dead zone: a centre frame
  game->Tilt(-0.3f);
  EXPECT_NEAR(stepX(), -0.3f, 1e-4f);
  game->Key(eng::Key::Space, true);
  game->Frame();
  EXPECT_NEAR(stepX(), -0.15f, 1e-4f);  // halved with the wheelie button held
  game->Key(eng::Key::Space, false);
  game->Frame();
  game->Tilt(0.5f);
  EXPECT_NEAR(stepX(), 0.5f, 1e-4f);

  // Past the right limit the tilt only makes centre frames, and the way back still works.
  rider.GetTransform().SetLocalPosition(
      {10.6f, rider.GetTransform().LocalPosition().y, rider.GetTransform().LocalPosition().z});
  EXPECT_FLOAT_EQ(stepX(), 0.0f);
  game->Tilt(-0.5f);
  EXPECT_NEAR(stepX(), -0.5f, 1e-4f);

  // The steering keys play the steering buttons, which the tilt mode does not read.
  game->Tilt(0.0f);
  game->Key(eng::Key::Right, true);
  game->Frame();
  EXPECT_FLOAT_EQ(stepX(), 0.0f);
  game->Key(eng::Key::Right, false);
  game->Frame();
}

// Whatever the input and however fast the bike, steering stops at the lane limits: a
// sensor reading past a phone's range counts as its end, one that is no number as none.
struct LaneCase {
  const char* name;
  nlohmann::json prefs;                  // the control mode
  std::function<void(RideGame&)> steer;  // held for the whole ride
};

class LaneLimits : public RideFixture, public ::testing::WithParamInterface<LaneCase> {};

TEST_P(LaneLimits, NoInputTakesTheRiderPastThem) {
  Start(GetParam().prefs);
  CrabMovement& rider = Rider();
  HoldSpeed(400.0f);  // some 6.7 units a frame forward: wide steps sideways
  GetParam().steer(*game);
  float lowest = 0.0f, highest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    game->Frame();
    const float x = rider.GetTransform().LocalPosition().x;
    ASSERT_TRUE(std::isfinite(x)) << "frame " << frame;
    ASSERT_GE(x, CrabMovement::limitesq) << "frame " << frame;
    ASSERT_LE(x, CrabMovement::limitdir) << "frame " << frame;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  // It did get to a limit, and the score kept counting.
  EXPECT_TRUE(lowest == CrabMovement::limitesq || highest == CrabMovement::limitdir)
      << lowest << " " << highest;
  const auto hud = game->Dump()["hud"];
  EXPECT_GT(hud["scoretotal"].get<double>(), 0.0) << hud.dump();
  EXPECT_TRUE(std::isfinite(rider.distance));
}

INSTANTIATE_TEST_SUITE_P(
    AnyInput, LaneLimits,
    ::testing::Values(LaneCase{"TouchLeft", nlohmann::json::object(),
                               [](RideGame& g) { g.Key(eng::Key::Left, true); }},
                      LaneCase{"TouchRight", nlohmann::json::object(),
                               [](RideGame& g) { g.Key(eng::Key::Right, true); }},
                      LaneCase{"Tilt1000", {{"control", 1}}, [](RideGame& g) { g.Tilt(1000.0f); }},
                      LaneCase{
                          "TiltMinus1000", {{"control", 1}}, [](RideGame& g) { g.Tilt(-1000.0f); }},
                      LaneCase{"TiltInfinite",
                               {{"control", 1}},
                               [](RideGame& g) { g.Tilt(std::numeric_limits<float>::infinity()); }},
                      LaneCase{"TiltNaNThenRight",
                               {{"control", 1}},
                               [](RideGame& g) {
                                 g.Tilt(std::numeric_limits<float>::quiet_NaN());
                                 g.Frame();
                                 EXPECT_EQ(g.Engine().GetInput().AccelerationX(), 0.0f);
                                 g.Tilt(1.5f);
                               }}),
    [](const ::testing::TestParamInfo<LaneCase>& p) { return std::string(p.param.name); });

TEST(Accelerometer, ReadsWithinAPhonesRange) {
  eng::Input input;
  const std::pair<float, float> cases[] = {{0.3f, 0.3f},
                                           {-1.9f, -1.9f},
                                           {2.0f, 2.0f},
                                           {2.5f, 2.0f},
                                           {-1e30f, -2.0f},
                                           {std::numeric_limits<float>::infinity(), 2.0f},
                                           {-std::numeric_limits<float>::infinity(), -2.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& [given, read] : cases) {
    input.SetAccelerationX(given);
    EXPECT_EQ(input.AccelerationX(), read) << given;
  }
}

struct LeanCase {
  int bike;
  float step;     // degrees per steering frame
  float stopsAt;  // the first lean whose quaternion z reaches the limit
};

class LeanLimits : public RideFixture, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(LeanLimits, TheBodyLeansPerFrameUpToItsLimit) {
  Start({{"QB_actualmoto", GetParam().bike}, {"QB_mymotos", "0, 1, 2, 3"}});
  CrabMovement& rider = Rider();
  ASSERT_EQ(static_cast<int>(rider.mototype), GetParam().bike);
  game->Key(eng::Key::A, true);
  game->Frame();
  std::vector<float> leans;
  for (int i = 0; i < 20; ++i) {
    game->Frame();
    leans.push_back(rider.LeanDegrees());
  }
  EXPECT_NEAR(leans[1] - leans[0], GetParam().step, 1e-3f);
  EXPECT_NEAR(leans.back(), GetParam().stopsAt, 1e-3f);
  game->Key(eng::Key::A, false);
  game->Seconds(1.0);
  EXPECT_LT(rider.LeanDegrees(), 1.0f);  // centring brings it back upright
}

INSTANTIATE_TEST_SUITE_P(ScooterAndSport, LeanLimits,
                         ::testing::Values(LeanCase{0, 1.5f, 12.0f}, LeanCase{3, 2.0f, 24.0f}),
                         [](const ::testing::TestParamInfo<LeanCase>& p) {
                           return p.param.bike == 0 ? std::string("Scooter") : std::string("Sport");
                         });

TEST_F(RideFixture, AHeldWheelieCrashesBackwardsAfterAboutOneAndAQuarterSeconds) {
  Start();
  CrabMovement& rider = Rider();
  game->Press("ButtonNitro");
  int frames = 1;
  while (!rider.Crashed() && frames < 200) {
    game->Frame();
    ++frames;
  }
  EXPECT_TRUE(rider.Crashed());
  EXPECT_EQ(rider.FirstDeath(), DeathTypes::back);
  EXPECT_NEAR(frames * kFrame, 1.25f, 2.5f * kFrame);
  EXPECT_EQ(GameManager::gamecontroller, GameController::end);
  EXPECT_GT(rider.PitchDegrees(), 80.0f);
  const auto dump = game->Dump();
  EXPECT_FALSE(dump["rider"]["effects"]["projector"]);  // hidden at the crash
  game->Release("ButtonNitro");
}

TEST_F(RideFixture, TheWheelieBonusNeedsOneAndAHalfSecondsOfLiftingAndAFreshPress) {
  Start();
  CrabMovement& rider = Rider();
  UI_Manager& hud = game->Hud();
  // Lifting 1 s leaves half a second of cool-down; lowering the nose keeps it.
  game->Press("ButtonNitro");
  game->Frames(59);
  game->Release("ButtonNitro");
  game->Frames(11);
  EXPECT_NEAR(rider.cooldownshift, 0.5f, 0.02f);
  EXPECT_LT(rider.PitchDegrees(), 45.0f);
  game->Press("ButtonNitro");  // too early: no bonus
  EXPECT_EQ(hud.auxbonus, 0);
  game->Frames(35);
  EXPECT_LT(rider.cooldownshift, 0.0f);
  game->Release("ButtonNitro");
  game->Frames(5);
  ASSERT_FALSE(rider.Crashed());

  // Braking: the press is ignored altogether.
  game->Press("ButtonBreak");
  game->Press("ButtonNitro");
  EXPECT_FALSE(rider.shift);
  EXPECT_EQ(hud.auxbonus, 0);
  game->Release("ButtonNitro");
  game->Release("ButtonBreak");

  game->Press("ButtonNitro");  // the cool-down has run out: 70 points, "Tilt"
  EXPECT_EQ(hud.auxbonus, 70);
  EXPECT_EQ(hud.tally.wheelies, 1);
  EXPECT_NEAR(rider.cooldownshift, 1.5f, 1.5f * kFrame);  // set back at the press
  EXPECT_EQ(game->Dump()["labels"]["combodefine"], "Tilt");
  EXPECT_EQ(game->Dump()["labels"]["multiplierlabel"], "+70");
  game->Release("ButtonNitro");
  game->Seconds(1.0);
  EXPECT_FALSE(rider.Crashed());
  EXPECT_FLOAT_EQ(rider.cooldownshift, 1.5f);  // back on both wheels: held at 1.5
}

}  // namespace
