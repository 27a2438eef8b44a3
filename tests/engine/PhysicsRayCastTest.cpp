// Ray casts: the nearest hit, bounded and unlimited length, the layer that ray casts
// ignore, triggers, misses, rays from inside a box, and when poses are read.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/PhysicsTestSupport.h"

namespace {

using eng::PhysicsWorld;
using eng::RayHit;
using eng::SceneObject;
using zxtest::MakeBox;

class PhysicsRayCastTest : public ::testing::Test {
 protected:
  PhysicsWorld& World() { return PhysicsWorld::Of(engine); }
  // The name of the object hit, or "" for a miss.
  std::string Cast(glm::vec3 origin, glm::vec3 direction, float maxDistance = eng::kUnlimited,
                   eng::LayerMask layers = eng::kDefaultRaycastLayers, bool triggers = true) {
    hit = {};
    return World().RayCast(origin, direction, hit, maxDistance, layers, triggers)
               ? hit.object->Name()
               : std::string();
  }
  eng::Engine engine;
  RayHit hit;
};

TEST_F(PhysicsRayCastTest, NearestHitAmongManyWithPointNormalAndDistance) {
  // Cars beside the rider's line, to its right (+x), one of them a trigger.
  MakeBox(engine, {"Far", {10, 0, 0}, {2, 1, 4}});
  MakeBox(engine, {"Near", {3.4f, 0, 0}, {2, 1, 4}, true, "Car"});
  MakeBox(engine, {"Behind", {-6, 0, 0}, {2, 1, 4}});
  MakeBox(engine, {"Aside", {5, 0, 9}, {2, 1, 4}});
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Near");
  EXPECT_FLOAT_EQ(hit.distance, 2.4f);
  EXPECT_FLOAT_EQ(hit.point.x, 2.4f);
  EXPECT_FLOAT_EQ(hit.normal.x, -1.0f);
  EXPECT_TRUE(hit.CompareTag("Car"));
  EXPECT_EQ(hit.collider, &zxtest::ColliderOf(*hit.object));
  // The other way finds the car on the left; a direction need not be unit length.
  EXPECT_EQ(Cast({0, 0, 0}, {-5, 0, 0}), "Behind");
  EXPECT_FLOAT_EQ(hit.distance, 5.0f);
  EXPECT_FLOAT_EQ(hit.normal.x, 1.0f);
  // Without triggers the near car is seen through.
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, eng::kUnlimited, eng::kDefaultRaycastLayers, false), "Far");
}

TEST_F(PhysicsRayCastTest, BoundedLengthAndMisses) {
  MakeBox(engine, {"Car", {3.4f, 0, 0}, {2, 1, 4}});
  struct Case {
    glm::vec3 origin, direction;
    float maxDistance;
    const char* expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 2.5f, "Car"},  // 2.4 away
      {{0, 0, 0}, {1, 0, 0}, 2.4f, "Car"},  // exactly at the limit
      {{0, 0, 0}, {1, 0, 0}, 2.3f, ""},     // short of it
      {{0, 0, 0}, {1, 0, 0}, 0.0f, ""},
      {{0, 0, 0}, {0, 0, 1}, eng::kUnlimited, ""},     // along the road: nothing there
      {{0, 0, 2.1f}, {1, 0, 0}, eng::kUnlimited, ""},  // past the car's back end
      {{0, 0, 1.9f}, {1, 0, 0}, eng::kUnlimited, "Car"},
      {{0, 3, 0}, {1, 0, 0}, eng::kUnlimited, ""},   // above it
      {{10, 0, 0}, {1, 0, 0}, eng::kUnlimited, ""},  // already past it
      {{0, 0, 0}, {0, 0, 0}, eng::kUnlimited, ""},   // no direction
      {{0, 0, 0}, {1, 0, 0}, -1.0f, ""},             // no length
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cast(c.origin, c.direction, c.maxDistance), c.expected)
        << "from (" << c.origin.x << ", " << c.origin.y << ", " << c.origin.z << ") limit "
        << c.maxDistance;
  }
}

TEST_F(PhysicsRayCastTest, IgnoredLayerAndMasks) {
  MakeBox(engine, {"Hidden", {2, 0, 0}, {1, 1, 1}, false, "Car", eng::kIgnoreRaycastLayer});
  MakeBox(engine, {"Seen", {6, 0, 0}, {1, 1, 1}, false, "Car", 5});
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Seen");
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, eng::kUnlimited, eng::kAllLayers), "Hidden");
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}, eng::kUnlimited, eng::LayerBit(eng::kDefaultLayer)), "");
}

TEST_F(PhysicsRayCastTest, TheRidersOwnBoxDoesNotHideTheCars) {
  // The sensor casts from the rider's origin, inside the rider's own collider.
  MakeBox(engine, {"Rider", {0, 0, 0}, {1, 1, 2}});
  MakeBox(engine, {"Car", {3, 0, 0}, {2, 1, 4}, true, "Car"});
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Car");
  EXPECT_FLOAT_EQ(hit.distance, 2.0f);
}

TEST_F(PhysicsRayCastTest, TurnedAndScaledBoxes) {
  // A parent scaled 2x and turned 90 degrees about y; the child's box is 1 x 1 x 3 local.
  SceneObject& group = engine.CreateObject("Group");
  group.GetTransform().SetLocalPosition({0, 0, 10});
  group.GetTransform().SetLocalScale(glm::vec3(2.0f));
  group.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  SceneObject& car = MakeBox(engine, {"Car", {0, 0, 0}, {1, 1, 3}}, &group);
  // Its long side (6 world units) now lies along world x: from z = 0 along +z it is hit
  // on its 2-unit thickness, at z = 9.
  EXPECT_EQ(Cast({0, 0, 0}, {0, 0, 1}), "Car");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
  // Along x from far left it is met at x = -3.
  EXPECT_EQ(Cast({-20, 0, 10}, {1, 0, 0}), "Car");
  EXPECT_NEAR(hit.distance, 17.0f, 1e-4f);
  // The centre offset turns and scales with it.
  zxtest::ColliderOf(car).SetCentre({0, 0, 2});  // local +z = world +x, times 2
  EXPECT_EQ(Cast({-20, 0, 10}, {1, 0, 0}), "Car");
  EXPECT_NEAR(hit.distance, 21.0f, 1e-4f);
}

TEST_F(PhysicsRayCastTest, PosesAreReadOncePerFrameOrWhenAsked) {
  SceneObject& car = MakeBox(engine, {"Car", {3, 0, 0}, {1, 1, 1}});
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Car");
  car.GetTransform().SetLocalPosition({0, 0, 50});
  // Same frame, no sync: the pose of the first query stands.
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Car");
  World().SyncTransforms();
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "");
  // Moving it back and starting a new frame needs no call (a frame with time frozen, so that
  // no physics step reads the poses first).
  car.GetTransform().SetLocalPosition({3, 0, 0});
  engine.SetTimeScale(0.0f);
  engine.Step();
  engine.SetTimeScale(1.0f);
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Car");
  // Switching a collider off counts at once.
  zxtest::ColliderOf(car).SetEnabled(false);
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "");
  zxtest::ColliderOf(car).SetEnabled(true);
  car.SetActive(false);
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "");
}

TEST_F(PhysicsRayCastTest, EqualDistancesGoToTheFirstRegistered) {
  MakeBox(engine, {"First", {3, 0, 0}, {2, 1, 1}});
  MakeBox(engine, {"Second", {3, 0, 0}, {2, 1, 1}});
  MakeBox(engine, {"Third", {3, 0, 0}, {2, 1, 1}});
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "First");
  // Taking the first out and putting it back makes it the latest.
  SceneObject& first = *engine.FindObject("First");
  first.SetActive(false);
  first.SetActive(true);
  EXPECT_EQ(Cast({0, 0, 0}, {1, 0, 0}), "Second");
}

}  // namespace
