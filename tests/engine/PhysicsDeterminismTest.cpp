// The same little scene stepped the same number of frames ends in the same state, on every
// build and platform: its state hash is a constant. If a change to the physics alters the
// hash on purpose, run this test, check that the scene still behaves, and copy the new value.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/PhysicsTestSupport.h"

namespace {

using eng::Rigidbody;
using eng::SceneObject;
using zxtest::MakeBox;

struct Hasher {
  std::uint64_t value = 14695981039346656037ull;
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  void Add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Add(&bits, sizeof bits);
  }
  void Add(const glm::vec3& v) {
    for (int i = 0; i < 3; ++i) Add(v[i]);
  }
  void Add(const glm::quat& q) {
    Add(q.x);
    Add(q.y);
    Add(q.z);
    Add(q.w);
  }
  void Add(int i) { Add(&i, sizeof i); }
};

// A crash in miniature: a rider moving by transform through a gate, two cars, a thrown
// bike and a tumbling figure falling onto a car and the ground, a kinematic body pushing.
std::uint64_t RunScene(int frames) {
  eng::Engine engine(7);
  std::vector<std::string> journal;
  SceneObject& gate = MakeBox(engine, {"Gate", {0, 1, 20}, {24, 4, 2}, true});
  SceneObject& carA = MakeBox(engine, {"CarA", {2, 1, 12}, {2, 2, 4}, false, "Car"});
  SceneObject& carB = MakeBox(engine, {"CarB", {-4, 1, 30}, {2, 2, 4}, true, "Car"});
  SceneObject& rider = MakeBox(engine, {"Rider", {0, 0.5f, 0}, {1, 1, 2}, true});
  rider.AddComponent<Rigidbody>().SetKinematic(true);
  auto& probeGate = gate.AddComponent<zxtest::PhysicsProbe>(journal);
  auto& probeCar = carA.AddComponent<zxtest::PhysicsProbe>(journal);
  auto& probeRider = rider.AddComponent<zxtest::PhysicsProbe>(journal);
  carB.AddComponent<zxtest::PhysicsProbe>(journal);

  SceneObject& bikeObject = MakeBox(engine, {"Bike", {1.5f, 4, 8}, {0.4f, 1.2f, 2.2f}});
  bikeObject.GetTransform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
  Rigidbody& bike = bikeObject.AddComponent<Rigidbody>();
  bike.SetMass(1000.0f);
  bike.AddForce({0, 1800 * 60, 3150 * 60});
  bike.SetAngularVelocity({0.5f, 2.0f, -1.0f});

  SceneObject& figureObject = engine.CreateObject("Figure");
  figureObject.GetTransform().SetLocalPosition({2.2f, 6, 11});
  Rigidbody& figure = figureObject.AddComponent<Rigidbody>();
  MakeBox(engine, {"Torso", {0, 0, 0}, {0.6f, 0.8f, 0.4f}}, &figureObject);
  MakeBox(engine, {"Head", {0, 0.6f, 0.1f}, {0.3f, 0.3f, 0.3f}}, &figureObject);
  figure.SetMass(70.0f);
  figure.AddForce({0, 3800, 6650});
  figure.SetAngularVelocity({3.0f, 0.0f, 1.0f});
  figure.SetDrag(0.1f);

  SceneObject& pusherObject = MakeBox(engine, {"Pusher", {-6, 0.5f, 6}, {1, 1, 1}});
  Rigidbody& pusher = pusherObject.AddComponent<Rigidbody>();
  pusher.SetKinematic(true);
  Rigidbody& crate =
      MakeBox(engine, {"Crate", {-4.5f, 0.5f, 6}, {1, 1, 1}}).AddComponent<Rigidbody>();
  crate.SetMass(5.0f);

  for (int frame = 0; frame < frames; ++frame) {
    rider.GetTransform().Translate({0, 0, 0.75f});
    carB.GetTransform().Translate({0, 0, -0.25f});
    if (frame < 60) pusherObject.GetTransform().Translate({0.05f, 0, 0});
    engine.Step();
  }

  Hasher h;
  for (Rigidbody* b : {&bike, &figure, &crate, &pusher}) {
    h.Add(b->GetTransform().Position());
    h.Add(b->GetTransform().Rotation());
    h.Add(b->Velocity());
    h.Add(b->AngularVelocity());
  }
  h.Add(probeGate.triggers);
  h.Add(probeRider.triggers);
  h.Add(probeCar.begun);
  h.Add(probeCar.contacts);
  h.Add(static_cast<int>(journal.size()));
  for (const std::string& line : journal) h.Add(line.data(), line.size());
  return h.value;
}

TEST(PhysicsDeterminismTest, FixedSceneEndsInTheKnownState) {
  constexpr std::uint64_t kExpected = 0x20dc2947877650ceull;
  const std::uint64_t first = RunScene(300);
  EXPECT_EQ(first, RunScene(300)) << "two runs in one process differ";
  EXPECT_EQ(first, kExpected) << "state hash 0x" << std::hex << first;
}

}  // namespace
