// The traffic cars: each path kind in both directions (with the limits' absolute values
// exactly where the car's rules put them), the random draw of the either-or kinds, the
// close-pass bonus, the run states, the return to its place, and the two helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/world/CarObstacle.h"
#include "game/world/CarObstacleHelper.h"
#include "game/world/Playincontact.h"
#include "tests/game/SoundTestSupport.h"
#include "tests/game/WorldTestSupport.h"

namespace {

constexpr float kStep = CarObstacle::kSpeed / 60.0f;  // travel per frame
constexpr float kNever = -1.0f;

class CarTest : public worldtest::WorldTest {
 protected:
  // A car in a group at the origin; `mirrored` flips the group's x and turns the car round,
  // so that its own -z and +x are the group's +z and +x.
  CarObstacle& MakeCar(CarObstacles kind, bool frente, glm::vec3 place, bool mirrored = false) {
    eng::SceneObject& group = engine.CreateObject("group");
    if (mirrored) group.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    eng::SceneObject& object = engine.CreateObject("car", &group);
    object.SetTag("Car");
    object.GetTransform().SetLocalPosition(place);
    if (mirrored) object.GetTransform().SetLocalRotation(eng::EulerDegrees({0.0f, 180.0f, 0.0f}));
    object.AddComponent<eng::Animator>();
    auto& car = object.AddComponent<CarObstacle>();
    car.cartype = kind;
    car.frente = frente;
    return car;
  }
  static glm::vec3 Local(const CarObstacle& car) { return car.GetTransform().LocalPosition(); }
};

// --- Paths ---------------------------------------------------------------------------

struct PathCase {
  const char* name;
  CarObstacles kind;
  bool frente;
  bool mirrored;
  glm::vec3 place;    // (x0, 0, z0)
  float beginsAfter;  // travel before the lane change begins (kNever: it never does)
  float shift;        // x change when the car becomes reto (NaN: it never does)
  float forward;      // the group's z per unit of travel: +1 or -1
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class CarPathTest : public CarTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(CarPathTest, DrivesItsPathInItsOwnAxes) {
  const PathCase c = GetParam();
  CarObstacle& car = MakeCar(c.kind, c.frente, c.place, c.mirrored);
  const char* trigger = c.kind == CarObstacles::curvadireita ? "Right" : "Left";
  float firedAt = kNever;
  float retoAt = kNever;
  float retoX = 0.0f;
  CarObstacle::LaneChange seen;
  for (int frame = 1; frame <= 1600; ++frame) {
    engine.Step();
    if (frame == 1) seen = car.UpcomingLaneChange();  // its first place is set now
    const float travel = kStep * static_cast<float>(frame);
    if (firedAt == kNever && car.GetAnim()->FiredCount(trigger) > 0) firedAt = travel;
    if (retoAt == kNever && car.cartype == CarObstacles::reto) {
      retoAt = travel;
      retoX = Local(car).x;
    }
  }
  // It always travels along its path at 15 units per second.
  const float travelled = kStep * 1600.0f;
  EXPECT_NEAR((Local(car).z - c.place.z) * c.forward, travelled, 1e-2f);
  // What the car showed after its first frame's step is what it then did.
  const bool changes = c.beginsAfter != kNever && !std::isnan(c.shift) && c.shift != 0.0f;
  EXPECT_EQ(seen.ahead, changes);
  if (changes) {
    EXPECT_NEAR(seen.travelToBegin, std::max(c.beginsAfter - kStep, 0.0f), kStep + 1e-3f);
    EXPECT_NEAR(seen.sideways * c.shift, 0.5f * std::fabs(c.shift), 1e-4f);
    EXPECT_NEAR(seen.endX, c.place.x + c.shift, 0.5f * kStep + 1e-3f);
  }
  if (c.beginsAfter == kNever) {
    EXPECT_EQ(firedAt, kNever);
    EXPECT_TRUE(car.GetCurve());
  } else {
    EXPECT_NEAR(firedAt, c.beginsAfter, kStep + 1e-3f);
    EXPECT_EQ(car.GetAnim()->FiredCount(trigger), 1u);  // once
    EXPECT_FALSE(car.GetCurve());
  }
  if (std::isnan(c.shift)) {
    EXPECT_EQ(retoAt, kNever);
  } else {
    ASSERT_NE(retoAt, kNever);
    // Half a unit sideways per unit of travel, to the first frame past the limit.
    EXPECT_GE((retoX - c.place.x) * (c.shift < 0 ? -1.0f : 1.0f), std::fabs(c.shift) - 1e-3f);
    EXPECT_LE((retoX - c.place.x) * (c.shift < 0 ? -1.0f : 1.0f),
              std::fabs(c.shift) + 0.5f * kStep);
    EXPECT_EQ(Local(car).x, retoX);  // straight on from then
    if (c.beginsAfter != kNever) {
      EXPECT_NEAR(retoAt - c.beginsAfter, 2.0f * std::fabs(c.shift), 2.0f * kStep);
    }
  }
}

const float kNoEnd = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Kinds, CarPathTest,
    ::testing::Values(
        // Right, forwards: |z| >= |z0 - 20| begins it, |x| >= x0 + 10 ends it.
        PathCase{
            "RightForward", CarObstacles::curvadireita, true, false, {0, 0, 0}, 20.0f, 10.0f, 1},
        PathCase{"RightForwardFromBehind",
                 CarObstacles::curvadireita,
                 true,
                 false,
                 {-4, 0, -30},
                 80.0f,
                 10.0f,
                 1},
        // Right, backwards: z >= |z0 + 25| begins it, x >= x0 + 5 ends it; only a car whose
        // -z runs along its group's +z ever gets there.
        PathCase{
            "RightBackward", CarObstacles::curvadireita, false, true, {2, 0, -40}, 55.0f, 5.0f, 1},
        PathCase{"RightBackwardNeverTurnsWhenDrivingDownItsGroup",
                 CarObstacles::curvadireita,
                 false,
                 false,
                 {0, 0, -40},
                 kNever,
                 kNoEnd,
                 -1},
        // Left, forwards: |z| >= |z0 - 25| begins it, x <= x0 - 6 ends it.
        PathCase{
            "LeftForward", CarObstacles::curvaesquerda, true, false, {4, 0, -10}, 45.0f, -6.0f, 1},
        // Left, backwards: |z| >= z0 + 25 begins it, x <= x0 - 6 ends it.
        PathCase{"LeftBackward",
                 CarObstacles::curvaesquerda,
                 false,
                 false,
                 {-6, 0, 10},
                 45.0f,
                 -6.0f,
                 -1},
        // Where the absolute values put the limits behind the car: at once.
        PathCase{"RightForwardFarAheadBeginsAtOnce",
                 CarObstacles::curvadireita,
                 true,
                 false,
                 {0, 0, 30},
                 kStep,
                 10.0f,
                 1},
        PathCase{"RightForwardLeftOfMinusFiveIsStraightAtOnce",
                 CarObstacles::curvadireita,
                 true,
                 false,
                 {-8, 0, 0},
                 kNever,
                 0.0f,
                 1},
        PathCase{"LeftBackwardFarBehindBeginsAtOnce",
                 CarObstacles::curvaesquerda,
                 false,
                 false,
                 {0, 0, -20},
                 kStep,
                 -6.0f,
                 -1}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

struct RetoCase {
  bool frente;
  bool reverse;
  float dz;
};

class CarRetoTest : public CarTest, public ::testing::WithParamInterface<RetoCase> {};

TEST_P(CarRetoTest, StraightCarsTakeTheReverseFlagIntoAccount) {
  const RetoCase c = GetParam();
  CarObstacle& car = MakeCar(CarObstacles::reto, c.frente, {3, 0, 50});
  car._reverseDirection = c.reverse;
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_NEAR(Local(car).z, 50.0f + c.dz, 1e-3f);
  EXPECT_EQ(Local(car).x, 3.0f);
  EXPECT_EQ(car.GetSpeed(), 15.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CarRetoTest,
    ::testing::Values(RetoCase{true, false, 15.0f}, RetoCase{true, true, -15.0f},
                      RetoCase{false, false, -15.0f}, RetoCase{false, true, 15.0f}),
    [](const ::testing::TestParamInfo<RetoCase>& p) {
      return std::string(p.param.frente ? "Frente" : "Back") + (p.param.reverse ? "Reversed" : "");
    });

TEST_F(CarTest, CurvesIgnoreTheReverseFlagUntilTheyAreStraight) {
  CarObstacle& car = MakeCar(CarObstacles::curvadireita, true, {0, 0, 0});
  car._reverseDirection = true;
  for (int i = 0; i < 200; ++i) engine.Step();  // 50 units: the change is over at 40
  ASSERT_EQ(car.cartype, CarObstacles::reto);
  const float z = Local(car).z;
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_NEAR(Local(car).z, z - 15.0f, 1e-3f);
}

TEST_F(CarTest, TheEitherOrKindsAreDrawnOnTheFirstFrame) {
  std::vector<CarObstacle*> right, left;
  for (int i = 0; i < 100; ++i) {
    right.push_back(&MakeCar(CarObstacles::retoOUdireita, true, {0, 0, 1}));
    left.push_back(&MakeCar(CarObstacles::retoOUesquerda, true, {0, 0, 1}));
  }
  engine.Step();
  auto count = [](const std::vector<CarObstacle*>& cars, CarObstacles kind) {
    return std::count_if(cars.begin(), cars.end(), [kind](auto* c) { return c->cartype == kind; });
  };
  EXPECT_EQ(count(right, CarObstacles::reto) + count(right, CarObstacles::curvadireita), 100);
  EXPECT_EQ(count(left, CarObstacles::reto) + count(left, CarObstacles::curvaesquerda), 100);
  EXPECT_GT(count(right, CarObstacles::curvadireita), 30);
  EXPECT_GT(count(right, CarObstacles::reto), 30);
  EXPECT_GT(count(left, CarObstacles::curvaesquerda), 30);
  EXPECT_GT(count(left, CarObstacles::reto), 30);
}

// --- Run states, the bonus and the return to its place ------------------------------

TEST_F(CarTest, StandsStillWhilePausedAndDrivesOnAfterTheCrash) {
  CarObstacle& straight = MakeCar(CarObstacles::reto, true, {0, 0, 5});
  CarObstacle& turning = MakeCar(CarObstacles::curvaesquerda, false, {-6, 0, 1});
  engine.Step();
  const glm::vec3 a = Local(straight);
  const glm::vec3 b = Local(turning);
  GameManager::gamecontroller = GameController::pause;
  for (int i = 0; i < 300; ++i) engine.Step();
  EXPECT_EQ(Local(straight), a);
  EXPECT_EQ(Local(turning), b);
  EXPECT_TRUE(turning.GetCurve());

  GameManager::gamecontroller = GameController::end;
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_NEAR(Local(straight).z, a.z + 15.0f, 1e-3f);
  EXPECT_NEAR(Local(turning).z, b.z - 15.0f, 1e-3f);
}

TEST_F(CarTest, PaysItsCloseBonusOncePerHandOutAndOnlyInPlay) {
  CarObstacle& car = MakeCar(CarObstacles::reto, true, {2, 0, 5});
  engine.Step();
  GameManager::gamecontroller = GameController::end;
  EXPECT_FALSE(car.AlreadyPass());
  GameManager::gamecontroller = GameController::pause;
  EXPECT_FALSE(car.AlreadyPass());
  EXPECT_TRUE(car.GetPass());  // unchanged

  GameManager::gamecontroller = GameController::play;
  EXPECT_TRUE(car.AlreadyPass());
  EXPECT_FALSE(car.AlreadyPass());
  EXPECT_FALSE(car.AlreadyPass());

  eng::SceneObject& group = *car.Owner().Parent();  // back to the pool and out again
  group.SetActive(false);
  group.SetActive(true);
  EXPECT_TRUE(car.AlreadyPass());
}

TEST_F(CarTest, ComesBackToItsFirstPlaceAsAStraightCarOnceItHasTurned) {
  CarObstacle& car = MakeCar(CarObstacles::curvadireita, true, {-1, 0, -10});
  for (int i = 0; i < 400; ++i) engine.Step();  // the change begins at 40 and ends at 60
  ASSERT_EQ(car.cartype, CarObstacles::reto);
  eng::SceneObject& group = *car.Owner().Parent();
  group.SetActive(false);
  group.SetActive(true);
  EXPECT_EQ(Local(car), glm::vec3(-1, 0, -10));
  EXPECT_EQ(car.GetAux(), glm::vec3(-1, 0, -10));
  EXPECT_EQ(car.cartype, CarObstacles::reto);  // kind and curve are not restored
  EXPECT_FALSE(car.GetCurve());
  engine.Step();
  EXPECT_EQ(Local(car).x, -1.0f);
}

TEST_F(CarTest, TheFirstEnablingLeavesTheCarWhereTheSceneSetIt) {
  CarObstacle& car = MakeCar(CarObstacles::reto, true, {4, 0, 7});
  EXPECT_EQ(car.GetAux(), glm::vec3(0.0f));  // before its first frame
  EXPECT_EQ(Local(car), glm::vec3(4, 0, 7));
  engine.Step();
  EXPECT_EQ(car.GetInitialposition(), glm::vec3(4, 0, 7));
}

TEST_F(CarTest, ANewPlaceInTheGroupIsWhereItComesBackAndWhereItsLaneChangeReadsFrom) {
  CarObstacle& car = MakeCar(CarObstacles::curvadireita, true, {-1, 0, -10});
  car.PlaceInGroup({-1, 0, -12});  // before the first frame: the car only moves
  EXPECT_EQ(car.GetAux(), glm::vec3(0.0f));
  engine.Step();
  EXPECT_EQ(car.GetInitialposition(), glm::vec3(-1, 0, -12));
  eng::SceneObject& group = *car.Owner().Parent();
  group.SetActive(false);
  car.PlaceInGroup({-0.5f, 0, -30});
  group.SetActive(true);
  EXPECT_EQ(Local(car), glm::vec3(-0.5f, 0, -30));
  EXPECT_EQ(car.GetAux(), glm::vec3(-0.5f, 0, -30));
  // The change begins once |z| reaches |-30 - 20|: 80 units on, no longer 40 from -10.
  EXPECT_NEAR(car.UpcomingLaneChange().travelToBegin, 80.0f, 1e-3f);
  EXPECT_NEAR(car.UpcomingLaneChange().endX, 9.5f, 1e-4f);
  group.SetActive(false);
  group.SetActive(true);
  EXPECT_EQ(Local(car), glm::vec3(-0.5f, 0, -30));
}

TEST_F(CarTest, DeathPutsTheCarBackAndSwitchesItOffAfterTheWait) {
  CarObstacle& car = MakeCar(CarObstacles::reto, true, {4, 0, 7});
  engine.Step();
  car.AlreadyPass();
  car.StartRoutine(car.Death(1.0f));
  worldtest::RunFor(engine, 0.9);
  EXPECT_TRUE(car.Owner().ActiveSelf());
  worldtest::RunFor(engine, 0.2);
  EXPECT_FALSE(car.Owner().ActiveSelf());
  EXPECT_EQ(Local(car), glm::vec3(4, 0, 7));
  EXPECT_TRUE(car.GetPass());
}

// --- Helpers -------------------------------------------------------------------------

TEST_F(CarTest, TheHelperDestroysTouchingCarsForGood) {
  eng::SceneObject& wall = engine.CreateObject("wall");
  wall.GetTransform().SetPosition({0.0f, 1.0f, 12.0f});
  wall.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(20.0f, 2.0f, 2.0f));
  wall.AddComponent<CarObstacleHelper>();
  std::vector<eng::Ref<eng::SceneObject>> cars;
  for (const char* tag : {"Car", "Untagged"}) {
    CarObstacle& car = MakeCar(CarObstacles::reto, true, {0, 0, 0});
    car.Owner().SetTag(tag);
    car.Owner().AddComponent<eng::Collider>(glm::vec3(0, 0.75f, 0), glm::vec3(2, 1.5f, 4));
    cars.push_back(&car.Owner());
  }
  worldtest::RunFor(engine, 0.4);  // front at 2 + 6, the wall starts at 11
  EXPECT_TRUE(cars[0]);
  worldtest::RunFor(engine, 0.5);
  EXPECT_FALSE(cars[0]);
  EXPECT_TRUE(cars[1]);
}

TEST_F(CarTest, TheContactSoundPlaysAfterTheCrashOnlyAndNotOverItself) {
  const eng::AudioClipId clip = engine.Audio().AddClip(soundtest::TestClip());
  ASSERT_TRUE(engine.Audio().AddItem({"gp_car", "SFX", clip, 1.0f, false}));
  int starts = 0;
  engine.Audio().SetPlayListener([&](std::string_view id) { starts += id == "gp_car"; });
  eng::SceneObject& car = engine.CreateObject("car");
  car.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(2.0f));
  car.AddComponent<Playincontact>().audioID = "gp_car";
  eng::SceneObject& bike = engine.CreateObject("bike");
  bike.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(1.0f));
  auto bump = [&] {
    bike.GetTransform().SetPosition({0, 0, 10});
    engine.Step();
    bike.GetTransform().SetPosition({0, 0, 0});
    engine.Step();
  };
  bump();  // in play
  EXPECT_EQ(starts, 0);
  GameManager::gamecontroller = GameController::end;
  bump();
  EXPECT_EQ(starts, 1);
  bump();  // still playing
  EXPECT_EQ(starts, 1);
  engine.Audio().Update(2.0);
  bump();
  EXPECT_EQ(starts, 2);
  engine.Audio().SetPlayListener(nullptr);
}

}  // namespace
