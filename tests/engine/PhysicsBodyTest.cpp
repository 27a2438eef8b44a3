// Rigid bodies: gravity onto the ground plane, friction, kinematic bodies, forces for one
// step, constraints, solid contacts and their callbacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/PhysicsTestSupport.h"

namespace {

using eng::PhysicsWorld;
using eng::Rigidbody;
using eng::SceneObject;
using zxtest::MakeBox;
using zxtest::PhysicsProbe;

constexpr float kDt = 1.0f / 60.0f;

class PhysicsBodyTest : public ::testing::Test {
 protected:
  // A dynamic box of `size` at `position`.
  Rigidbody& Body(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1)) {
    SceneObject& o = MakeBox(engine, {name, position, size});
    return o.AddComponent<Rigidbody>();
  }
  static float Y(const Rigidbody& b) { return b.GetTransform().Position().y; }

  eng::Engine engine;
  std::vector<std::string> journal;
};

TEST_F(PhysicsBodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
  Rigidbody& box = Body("Box", {0, 10, 0}, {2, 1, 2});
  engine.Step();
  // Semi-implicit Euler: the velocity first, then the position.
  EXPECT_FLOAT_EQ(box.Velocity().y, -9.81f * kDt);
  EXPECT_FLOAT_EQ(Y(box), 10.0f - 9.81f * kDt * kDt);
  zxtest::StepFrames(engine, 180);
  // The box's bottom face rests on y = 0, its centre half its height above.
  EXPECT_NEAR(Y(box), 0.5f, 1e-3f);
  EXPECT_TRUE(box.IsGrounded());
  EXPECT_EQ(box.Velocity().y, 0.0f);
  zxtest::StepFrames(engine, 60);
  EXPECT_NEAR(Y(box), 0.5f, 1e-3f);
}

TEST_F(PhysicsBodyTest, ABouncyBodyBouncesLowerEachTimeAndComesToRest) {
  Rigidbody& ball = Body("Ball", {0, 5.5f, 0});
  ball.SetBounciness(0.5f);
  float peak = 0.0f;
  std::vector<float> peaks;  // the heights it bounces back up to
  bool rising = false;
  for (int frame = 0; frame < 600; ++frame) {
    engine.Step();
    const float y = Y(ball);
    if (ball.Velocity().y > 0.0f) {
      rising = true;
      peak = std::max(peak, y);
    } else if (rising) {
      peaks.push_back(peak);
      rising = false;
      peak = 0.0f;
    }
  }
  // Half the speed back each time: a quarter of the height, until landings too slow to
  // bounce. It fell from 5 above the ground.
  ASSERT_GE(peaks.size(), 2u);
  EXPECT_NEAR(peaks[0] - 0.5f, 5.0f / 4.0f, 0.15f);
  EXPECT_NEAR(peaks[1] - 0.5f, 5.0f / 16.0f, 0.1f);
  EXPECT_LE(peaks.size(), 4u);
  EXPECT_NEAR(Y(ball), 0.5f, 1e-3f);
  EXPECT_EQ(ball.Velocity().y, 0.0f);
  // Out of range values are kept within 0..1; none by default.
  ball.SetBounciness(3.0f);
  EXPECT_EQ(ball.Bounciness(), 1.0f);
  EXPECT_EQ(Body("Box", {5, 1, 0}).Bounciness(), 0.0f);
}

TEST_F(PhysicsBodyTest, GroundHeightIsASetting) {
  PhysicsWorld::Of(engine).Settings().groundHeight = -3.0f;
  Rigidbody& box = Body("Box", {0, 1, 0});
  zxtest::StepFrames(engine, 120);
  EXPECT_NEAR(Y(box), -2.5f, 1e-3f);

  PhysicsWorld::Of(engine).Settings().groundEnabled = false;
  zxtest::StepFrames(engine, 30);
  EXPECT_LT(Y(box), -3.0f);
}

TEST_F(PhysicsBodyTest, SlidesOnTheGroundAndStopsByFriction) {
  Rigidbody& bike = Body("Bike", {0, 0.5f, 0});
  bike.SetVelocity({0, 0, 12});
  zxtest::StepFrames(engine, 2);
  EXPECT_TRUE(bike.IsGrounded());
  // mu * g per second: 0.6 * 9.81 = 5.886; two steps on the ground.
  EXPECT_NEAR(bike.Velocity().z, 12.0f - 2 * 5.886f * kDt, 1e-3f);
  zxtest::StepFrames(engine, 180);
  EXPECT_EQ(bike.Velocity().z, 0.0f);
  // v^2 / (2 mu g) = 144 / 11.772 = 12.2, give or take a step's travel.
  EXPECT_NEAR(bike.GetTransform().Position().z, 12.23f, 0.25f);
}

TEST_F(PhysicsBodyTest, KinematicBodiesIgnoreGravityAndForces) {
  Rigidbody& rider = Body("Rider", {0, 2, 0});
  rider.SetKinematic(true);
  rider.AddForce({0, 5000, 5000});
  rider.AddForce({0, 50, 50}, eng::ForceMode::Impulse);
  zxtest::StepFrames(engine, 30);
  EXPECT_EQ(rider.GetTransform().Position(), glm::vec3(0, 2, 0));
  EXPECT_EQ(rider.Velocity(), glm::vec3(0));
  // It still moves where its transform is put, and a dynamic box is pushed out of it.
  Rigidbody& box = Body("Box", {0, 2.9f, 0});
  box.SetUseGravity(false);
  engine.Step();
  EXPECT_EQ(rider.GetTransform().Position(), glm::vec3(0, 2, 0));
  EXPECT_NEAR(Y(box), 3.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AForceLastsOneStepAndAnImpulseActsAtOnce) {
  // The thrown bike of a crash: mass 1000, (0, 1800, 3150) for one step, no gravity here.
  PhysicsWorld::Of(engine).Settings().groundEnabled = false;
  Rigidbody& bike = Body("Bike", {0, 0, 0});
  bike.SetUseGravity(false);
  bike.SetMass(1000.0f);
  bike.AddForce({0, 1800, 3150});
  engine.Step();
  const glm::vec3 once = glm::vec3(0, 1800, 3150) / 1000.0f * kDt;
  EXPECT_NEAR(bike.Velocity().y, once.y, 1e-6f);
  EXPECT_NEAR(bike.Velocity().z, once.z, 1e-6f);
  zxtest::StepFrames(engine, 10);
  EXPECT_NEAR(bike.Velocity().z, once.z, 1e-6f);  // not pushed again

  Rigidbody& figure = Body("Figure", {10, 0, 0});
  figure.SetUseGravity(false);
  figure.SetMass(2.0f);
  figure.AddForce({0, 0, 10}, eng::ForceMode::Impulse);
  figure.AddForce({0, 0, 10}, eng::ForceMode::Impulse);  // two add up
  engine.Step();
  EXPECT_FLOAT_EQ(figure.Velocity().z, 10.0f);
}

TEST_F(PhysicsBodyTest, MassMustBePositive) {
  Rigidbody& body = Body("Body", {0, 5, 0});
  eng::LogCapture capture;
  body.SetMass(0.0f);
  body.SetMass(-3.0f);
  EXPECT_EQ(body.Mass(), 1.0f);
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 2u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "mass must be above 0"));
}

TEST_F(PhysicsBodyTest, ConstraintsFreezeAxes) {
  PhysicsWorld::Of(engine).Settings().groundEnabled = false;
  Rigidbody& body = Body("Body", {0, 5, 0});
  body.SetConstraints(eng::kFreezePositionY | eng::kFreezeRotation);
  body.SetVelocity({1, 0, 0});
  body.SetAngularVelocity({0, 3, 0});
  zxtest::StepFrames(engine, 60);
  EXPECT_FLOAT_EQ(Y(body), 5.0f);
  EXPECT_NEAR(body.GetTransform().Position().x, 1.0f, 1e-4f);
  EXPECT_EQ(body.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(PhysicsBodyTest, SpinTurnsTheBodyAndTheGroundSlowsIt) {
  PhysicsWorld::Of(engine).Settings().groundEnabled = false;
  Rigidbody& body = Body("Body", {0, 5, 0});
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  body.SetAngularVelocity({0, glm::radians(90.0f), 0});
  zxtest::StepFrames(engine, 60);
  // A quarter turn about y in one second: local +z now points along world +x.
  const glm::vec3 forward = body.GetTransform().Forward();
  EXPECT_NEAR(forward.x, 1.0f, 2e-3f);
  EXPECT_NEAR(forward.z, 0.0f, 2e-2f);

  PhysicsWorld::Of(engine).Settings().groundEnabled = true;
  body.SetUseGravity(true);
  zxtest::StepFrames(engine, 240);
  EXPECT_LT(glm::length(body.AngularVelocity()), 1e-3f);
}

TEST_F(PhysicsBodyTest, RestsOnASolidBoxAndHearsItEveryStep) {
  // A bike dropped onto a car: collision begun once, a contact every step, the car's tag.
  SceneObject& car = MakeBox(engine, {"Car", {0, 1, 0}, {2, 2, 4}, false, "Car"});
  Rigidbody& bike = Body("Bike", {0, 2.6f, 0});
  PhysicsProbe& bikeProbe = bike.Owner().AddComponent<PhysicsProbe>(journal);
  PhysicsProbe& carProbe = car.AddComponent<PhysicsProbe>(journal);
  zxtest::StepFrames(engine, 120);
  EXPECT_NEAR(Y(bike), 2.5f, 2e-3f);  // on the car's roof at y = 2
  EXPECT_EQ(bikeProbe.begun, 1);
  EXPECT_EQ(carProbe.begun, 1);
  EXPECT_GT(bikeProbe.contacts, 100);
  EXPECT_EQ(bikeProbe.contacts, carProbe.contacts);
  EXPECT_EQ(bikeProbe.last.Tag(), "Car");
  EXPECT_EQ(bikeProbe.last.object, &car);
  EXPECT_NEAR(bikeProbe.last.normal.y, 1.0f, 1e-5f);  // towards the bike
  EXPECT_NEAR(carProbe.last.normal.y, -1.0f, 1e-5f);
  EXPECT_EQ(carProbe.last.Tag(), "Untagged");
  // The car was registered first, so it hears each event first.
  EXPECT_EQ(journal[0], "Car begin Bike/Untagged");
  EXPECT_EQ(journal[1], "Bike begin Car/Car");
  EXPECT_EQ(journal[2], "Car contact Bike/Untagged");
  EXPECT_EQ(journal[3], "Bike contact Car/Car");
}

TEST_F(PhysicsBodyTest, ContactEachStepBetweenObjectsMovingByTransform) {
  // A cleaner box at the road's start and cars driven into it by their transforms.
  SceneObject& cleaner = MakeBox(engine, {"Cleaner", {0, 0, 0}, {30, 4, 2}});
  PhysicsProbe& probe = cleaner.AddComponent<PhysicsProbe>(journal);
  SceneObject& car = MakeBox(engine, {"Car", {0, 0, 10}, {2, 1, 4}, false, "Car"});
  int touching = 0;
  for (int frame = 0; frame < 60; ++frame) {
    car.GetTransform().Translate({0, 0, -0.25f});
    engine.Step();
    const float z = car.GetTransform().Position().z;
    if (z <= 3.0f && z >= -3.0f) ++touching;
  }
  EXPECT_EQ(probe.begun, 1);
  EXPECT_EQ(probe.contacts, touching);
  // Neither has a body; nothing was pushed.
  EXPECT_FLOAT_EQ(car.GetTransform().Position().z, -5.0f);
  // The car's speed shows in the relative velocity: 15 units per second towards -z.
  EXPECT_NEAR(probe.last.relativeVelocity.z, -15.0f, 1e-3f);
}

TEST_F(PhysicsBodyTest, HeavierBodyMovesLessInAHeadOnContact) {
  PhysicsWorld::Of(engine).Settings().groundEnabled = false;
  Rigidbody& light = Body("Light", {0, 5, 0});
  Rigidbody& heavy = Body("Heavy", {0.8f, 5, 0});
  light.SetUseGravity(false);
  heavy.SetUseGravity(false);
  heavy.SetMass(3.0f);
  engine.Step();
  // 0.2 of overlap shared 3 : 1.
  EXPECT_NEAR(light.GetTransform().Position().x, -0.15f, 1e-4f);
  EXPECT_NEAR(heavy.GetTransform().Position().x, 0.85f, 1e-4f);
}

TEST_F(PhysicsBodyTest, DisabledBodyIsNotSimulated) {
  Rigidbody& body = Body("Body", {0, 5, 0});
  body.SetEnabled(false);
  zxtest::StepFrames(engine, 30);
  EXPECT_FLOAT_EQ(Y(body), 5.0f);
  EXPECT_FALSE(body.IsSimulated());
  body.SetEnabled(true);
  engine.Step();
  EXPECT_LT(Y(body), 5.0f);
}

}  // namespace
