// Trigger entries: once per entry, between objects that move by their transforms, with
// disabled and inactive colliders, delivered after the step in a fixed order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/PhysicsTestSupport.h"

namespace {

using eng::Collider;
using eng::PhysicsWorld;
using eng::SceneObject;
using zxtest::BoxPlan;
using zxtest::MakeBox;
using zxtest::PhysicsProbe;

class PhysicsTriggerTest : public ::testing::Test {
 protected:
  PhysicsProbe& Probe(SceneObject& o) { return o.AddComponent<PhysicsProbe>(journal); }
  void MoveTo(SceneObject& o, float z) {
    glm::vec3 p = o.GetTransform().LocalPosition();
    p.z = z;
    o.GetTransform().SetLocalPosition(p);
  }

  eng::Engine engine;
  std::vector<std::string> journal;
};

TEST_F(PhysicsTriggerTest, EntersOncePerEntryAndAgainAfterLeaving) {
  SceneObject& gate = MakeBox(engine, {"Gate", {0, 0, 10}, {10, 10, 2}, true});
  SceneObject& rider = MakeBox(engine, {"Rider", {0, 0, 0}, {1, 1, 1}});
  PhysicsProbe& gateProbe = Probe(gate);
  PhysicsProbe& riderProbe = Probe(rider);

  // z per frame: outside, inside for several frames, outside, inside again.
  const float path[] = {5, 9.6f, 10, 10.4f, 10.8f, 14, 20, 10, 10.2f};
  const int expected[] = {0, 1, 1, 1, 1, 1, 1, 2, 2};
  for (std::size_t i = 0; i < std::size(path); ++i) {
    MoveTo(rider, path[i]);
    engine.Step();
    EXPECT_EQ(riderProbe.triggers, expected[i]) << "frame " << i << " at z " << path[i];
    EXPECT_EQ(gateProbe.triggers, expected[i]) << "frame " << i << " at z " << path[i];
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"Gate trigger Rider", "Rider trigger Gate",
                                               "Gate trigger Rider", "Rider trigger Gate"}));
  // A trigger pair never reports collisions.
  EXPECT_EQ(riderProbe.begun + riderProbe.contacts + gateProbe.begun + gateProbe.contacts, 0);
}

TEST_F(PhysicsTriggerTest, TwoObjectsMovingByTransformMeet) {
  // Two cars, neither with a rigid body, driving at each other along z.
  SceneObject& north = MakeBox(engine, {"North", {0, 0, 0}, {2, 1, 4}, true, "Car"});
  SceneObject& south = MakeBox(engine, {"South", {0.5f, 0, 30}, {2, 1, 4}, true, "Car"});
  PhysicsProbe& n = Probe(north);
  PhysicsProbe& s = Probe(south);
  for (int frame = 0; frame < 120; ++frame) {
    north.GetTransform().Translate({0, 0, 0.25f});
    south.GetTransform().Translate({0, 0, -0.25f});
    engine.Step();
  }
  // They met once and drove through each other; each heard the other once.
  EXPECT_EQ(n.triggers, 1);
  EXPECT_EQ(s.triggers, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"North trigger South", "South trigger North"}));
}

TEST_F(PhysicsTriggerTest, FastRiderNeverSkipsABoxLongerThanOneStep) {
  // At 115 units per second one step is 1.917 units. A rider 1 long and a trigger 1 long
  // overlap over 2 units of travel, so every start offset must catch the entry.
  const float step = 115.0f / 60.0f;
  for (int k = 0; k < 20; ++k) {
    eng::Engine e;
    std::vector<std::string> j;
    SceneObject& gate = MakeBox(e, {"Gate", {0, 0, 50}, {20, 4, 1}, true});
    SceneObject& rider = MakeBox(e, {"Rider", {0, 0, k * step / 20.0f}, {1, 1, 1}});
    PhysicsProbe& probe = gate.AddComponent<PhysicsProbe>(j);
    for (int frame = 0; frame < 40; ++frame) {
      rider.GetTransform().Translate({0, 0, step});
      e.Step();
    }
    EXPECT_EQ(probe.triggers, 1) << "start offset " << k;
  }
}

TEST_F(PhysicsTriggerTest, DisabledAndInactiveCollidersTakeNoPart) {
  SceneObject& gate = MakeBox(engine, {"Gate", {0, 0, 0}, {10, 10, 10}, true});
  SceneObject& parked = MakeBox(engine, {"Parked", {0, 0, 0}, {1, 1, 1}});
  SceneObject& group = engine.CreateObject("Group");
  MakeBox(engine, {"Pooled", {0, 0, 0}, {1, 1, 1}}, &group);
  PhysicsProbe& gateProbe = Probe(gate);
  PhysicsWorld& world = PhysicsWorld::Of(engine);

  zxtest::ColliderOf(parked).SetEnabled(false);
  group.SetActive(false);
  zxtest::StepFrames(engine, 3);
  EXPECT_EQ(gateProbe.triggers, 0);
  EXPECT_EQ(world.ColliderCount(), 1u);
  EXPECT_EQ(world.PairCount(), 0u);

  // Switched on while already inside: that is an entry, in the next step.
  zxtest::ColliderOf(parked).SetEnabled(true);
  group.SetActive(true);
  EXPECT_EQ(world.ColliderCount(), 3u);
  engine.Step();
  EXPECT_EQ(gateProbe.triggers, 2);

  // Off and on again while inside (a pool copy handed out again): a new entry.
  group.SetActive(false);
  engine.Step();
  group.SetActive(true);
  engine.Step();
  EXPECT_EQ(gateProbe.triggers, 3);
  EXPECT_EQ(journal.back(), "Gate trigger Pooled");

  // Destroyed: it leaves the world at the end of the frame.
  engine.Destroy(parked);
  engine.Step();
  EXPECT_EQ(world.ColliderCount(), 2u);
}

TEST_F(PhysicsTriggerTest, EventsOfOneStepComeInRegistrationOrder) {
  // Three cars enter one gate in the same step; the cars were made out of order in space.
  SceneObject& b = MakeBox(engine, {"B", {0, 0, 30}, {1, 1, 1}});
  SceneObject& gate = MakeBox(engine, {"Gate", {0, 0, 0}, {20, 4, 2}, true});
  SceneObject& a = MakeBox(engine, {"A", {-5, 0, -30}, {1, 1, 1}});
  SceneObject& c = MakeBox(engine, {"C", {5, 0, 40}, {1, 1, 1}});
  for (SceneObject* o : {&b, &gate, &a, &c}) Probe(*o);
  engine.Step();
  for (SceneObject* o : {&a, &b, &c}) MoveTo(*o, 0);
  engine.Step();
  // Pairs by the serials (B, Gate, A, C): (B,Gate), (Gate,A), (Gate,C); lower side first.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"B trigger Gate", "Gate trigger B", "Gate trigger A",
                                      "A trigger Gate", "Gate trigger C", "C trigger Gate"}));
}

// Deactivates the other object and switches off its own collider from inside a callback.
class Switcher : public eng::Component {
 public:
  void OnTriggerEntered(Collider& other) override {
    lockedInCallback = eng::PhysicsWorld::Of(GetEngine()).IsLocked();
    other.Owner().SetActive(false);
    Owner().GetComponent<Collider>()->SetEnabled(false);
    ++calls;
  }
  bool lockedInCallback = true;
  int calls = 0;
};

TEST_F(PhysicsTriggerTest, CallbacksRunAfterTheStepAndMayChangeTheWorld) {
  SceneObject& gate = MakeBox(engine, {"Gate", {0, 0, 0}, {10, 10, 10}, true});
  SceneObject& car = MakeBox(engine, {"Car", {0, 0, 0}, {1, 1, 1}});
  SceneObject& other = MakeBox(engine, {"Other", {2, 0, 0}, {1, 1, 1}});
  Switcher& switcher = gate.AddComponent<Switcher>();
  PhysicsProbe& carProbe = Probe(car);
  PhysicsProbe& otherProbe = Probe(other);
  engine.Step();
  EXPECT_FALSE(switcher.lockedInCallback);
  EXPECT_EQ(switcher.calls, 2);  // Car and Other, though the first call switched itself off
  // Car went inactive before its own half of the event: it hears nothing.
  EXPECT_EQ(carProbe.triggers, 0);
  EXPECT_EQ(otherProbe.triggers, 0);
  EXPECT_EQ(PhysicsWorld::Of(engine).ColliderCount(), 0u);
  zxtest::StepFrames(engine, 2);
  EXPECT_EQ(switcher.calls, 2);
}

TEST_F(PhysicsTriggerTest, ComponentsOfTheBodyObjectHearItsChildColliders) {
  // A ragdoll-like figure: the body on the root, its collider on a child.
  SceneObject& gate = MakeBox(engine, {"Water", {0, 0, 0}, {10, 1, 10}, true, "agua"});
  SceneObject& figure = engine.CreateObject("Figure");
  figure.GetTransform().SetLocalPosition({0, 5, 0});
  figure.AddComponent<eng::Rigidbody>().SetKinematic(true);
  SceneObject& torso = MakeBox(engine, {"Torso", {0, 0, 0}, {1, 1, 1}}, &figure);
  PhysicsProbe& figureProbe = Probe(figure);
  PhysicsProbe& torsoProbe = Probe(torso);
  Probe(gate);
  engine.Step();
  figure.GetTransform().SetLocalPosition({0, 0, 0});
  engine.Step();
  EXPECT_EQ(figureProbe.triggers, 1);
  EXPECT_EQ(torsoProbe.triggers, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Water trigger Torso", "Torso trigger Water",
                                               "Figure trigger Water"}));
}

TEST_F(PhysicsTriggerTest, SameObjectSameBodyAndSeparatedLayersNeverPair) {
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  // Two colliders on one object.
  SceneObject& car = MakeBox(engine, {"Car", {0, 0, 0}, {2, 1, 4}});
  car.AddComponent<Collider>(glm::vec3(0), glm::vec3(3, 1, 5), true);
  // Two colliders of one body, on two children.
  SceneObject& body = engine.CreateObject("Body");
  body.GetTransform().SetLocalPosition({20, 0, 0});
  body.AddComponent<eng::Rigidbody>().SetKinematic(true);
  MakeBox(engine, {"Arm", {0, 0, 0}, {1, 1, 1}}, &body);
  MakeBox(engine, {"Leg", {0.2f, 0, 0}, {1, 1, 1}, true}, &body);
  // Two layers told apart.
  world.SetLayerCollision(8, 9, false);
  MakeBox(engine, {"Road", {40, 0, 0}, {5, 1, 5}, false, "Untagged", 8});
  MakeBox(engine, {"Divider", {40, 0, 0}, {5, 1, 5}, true, "Untagged", 9});
  engine.Step();
  EXPECT_EQ(world.PairCount(), 0u);
  EXPECT_FALSE(world.LayersCollide(9, 8));

  world.SetLayerCollision(9, 8, true);
  engine.Step();
  EXPECT_EQ(world.PairCount(), 1u);
}

TEST_F(PhysicsTriggerTest, FrozenTimeReportsNothingUntilItRunsAgain) {
  SceneObject& gate = MakeBox(engine, {"Gate", {0, 0, 0}, {4, 4, 4}, true});
  MakeBox(engine, {"Car", {0, 0, 0}, {1, 1, 1}});
  PhysicsProbe& probe = Probe(gate);
  engine.SetTimeScale(0.0f);
  zxtest::StepFrames(engine, 5);
  EXPECT_EQ(probe.triggers, 0);
  EXPECT_EQ(PhysicsWorld::Of(engine).StepCount(), 0u);
  engine.SetTimeScale(1.0f);
  engine.Step();
  EXPECT_EQ(probe.triggers, 1);
}

}  // namespace
