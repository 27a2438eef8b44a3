// Each engine owns its modules: two engines in one process never share a physics world, a UI
// system, a mesh library or an animation pass, nor write each other's preference store; an
// engine made where an old one stood starts with modules of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/graphics/MeshBuilder.h"
#include "engine/graphics/MeshLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiSystem.h"

namespace {

eng::MeshData Triangle() {
  eng::MeshBuilder builder;
  builder.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  return builder.Take();
}

// A wall across the z axis at the origin, seen by a ray from z = -10.
void BuildWall(eng::Engine& engine) {
  engine.CreateObject("wall").AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(2.0f));
}
bool SeesWall(eng::Engine& engine) {
  eng::RayHit hit;
  return eng::PhysicsWorld::Of(engine).RayCast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, hit);
}

eng::Animator& AddIdleAnimator(eng::Engine& engine) {
  auto& animator = engine.CreateObject("rider").AddComponent<eng::Animator>();
  animator.AddState(eng::AnimatorStateDef("Idle"));
  return animator;
}

TEST(EngineModules, TwoEnginesHaveEachTheirOwn) {
  eng::Engine a;
  eng::Engine b;
  BuildWall(a);
  eng::MeshLibrary::Of(a).Add("tri", Triangle());
  eng::Animator& riderOfA = AddIdleAnimator(a);
  a.Step();
  const float afterA = riderOfA.StateTime();

  EXPECT_NE(&eng::PhysicsWorld::Of(a), &eng::PhysicsWorld::Of(b));
  EXPECT_TRUE(SeesWall(a));
  EXPECT_FALSE(SeesWall(b));
  EXPECT_EQ(eng::PhysicsWorld::Of(b).ColliderCount(), 0u);

  EXPECT_NE(&eng::UiSystem::Of(a), &eng::UiSystem::Of(b));
  EXPECT_EQ(&eng::UiSystem::Of(a).GetEngine(), &a);
  EXPECT_EQ(&eng::UiSystem::Of(b).GetEngine(), &b);

  EXPECT_EQ(eng::MeshLibrary::OfIfAny(b), nullptr);
  EXPECT_TRUE(eng::MeshLibrary::Of(b).Find("tri").IsNone());
  EXPECT_FALSE(eng::MeshLibrary::Of(a).Find("tri").IsNone());

  // b's frames do not play a's animators; a's own do.
  for (int i = 0; i < 3; ++i) b.Step();
  EXPECT_EQ(riderOfA.StateTime(), afterA);
  a.Step();
  EXPECT_GT(riderOfA.StateTime(), afterA);
}

TEST(EngineModules, GoWithTheirEngineEvenWhereTheNextOneStands) {
  // The same storage twice: the second engine stands at the first one's address.
  std::optional<eng::Engine> engine(std::in_place);
  const eng::Engine* first = &*engine;
  BuildWall(*engine);
  eng::MeshLibrary::Of(*engine).Add("tri", Triangle());
  eng::UiSystem::Of(*engine);
  AddIdleAnimator(*engine);
  engine->Step();
  ASSERT_TRUE(SeesWall(*engine));

  engine.reset();
  engine.emplace();
  ASSERT_EQ(&*engine, first);
  EXPECT_EQ(eng::MeshLibrary::OfIfAny(*engine), nullptr);
  EXPECT_EQ(engine->FindObject("UiSystem"), nullptr);
  EXPECT_FALSE(SeesWall(*engine));
  EXPECT_EQ(eng::PhysicsWorld::Of(*engine).StepCount(), 0u);
  // A fresh animation pass: the new engine's frames run with nothing to play.
  EXPECT_NO_THROW(engine->Step());
}

// Each engine writes the store it was given, at the end of a frame that changed it, and at
// a pause and at quit; never another engine's, nor the store the game reads as current.
TEST(EngineModules, EachEngineWritesTheStoreItWasGiven) {
  eng::Preferences storeOfA;
  eng::Preferences storeOfB;
  eng::Engine a(1, &storeOfA);
  eng::Engine b(1, &storeOfB);
  eng::Preferences current;
  eng::Preferences::SetCurrent(&current);

  storeOfB.SetInt("coins", 5);
  current.SetInt("coins", 7);
  a.Step();
  EXPECT_TRUE(storeOfB.HasPendingChanges());
  EXPECT_TRUE(current.HasPendingChanges());
  b.Step();
  EXPECT_FALSE(storeOfB.HasPendingChanges());
  EXPECT_TRUE(current.HasPendingChanges());

  storeOfA.SetInt("coins", 1);
  b.SendAppPaused(true);
  EXPECT_TRUE(storeOfA.HasPendingChanges());
  a.SendAppQuit();
  EXPECT_FALSE(storeOfA.HasPendingChanges());
  eng::Preferences::SetCurrent(nullptr);
}

}  // namespace
