// Once warm, a ride's physics and animation allocate nothing on the heap: the step, the
// rider's two ray casts, trigger and contact delivery, pool copies handed out and taken
// back, animator triggers and the IK pass. The count comes from replacing the global
// allocation functions in this test program (the only replacement in engine_tests); it is
// a count, not a timing. Sanitizer builds keep their own allocator, so the test skips there.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "tests/engine/PhysicsTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZX_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZX_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef ZX_COUNT_ALLOCATIONS
#define ZX_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::size_t> gAllocations{0};
}  // namespace

#if ZX_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace {

using eng::SceneObject;
using zxtest::MakeBox;

// Counts callbacks without keeping anything.
class Counter : public eng::Component {
 public:
  void OnTriggerEntered(eng::Collider&) override { ++events; }
  void OnCollisionBegun(const eng::Collision& c) override { events += c.CompareTag("Car"); }
  void OnContact(const eng::Collision& c) override { events += c.CompareTag("Car"); }
  void OnIKPass(int) override { ++ik; }
  int events = 0;
  int ik = 0;
};

struct Road {
  std::vector<SceneObject*> segments;
  std::vector<SceneObject*> cars;
  SceneObject* rider = nullptr;
  std::vector<eng::Animator*> animators;
};

// Five segments of 40 boxes along z (cars as triggers, a road slab, a division volume),
// two of them active, a rider moving by transform, and a crash figure tumbling.
Road BuildRoad(eng::Engine& engine) {
  Road road;
  for (int s = 0; s < 5; ++s) {
    SceneObject& segment = engine.CreateObject("Segment" + std::to_string(s));
    segment.GetTransform().SetLocalPosition({0, 0, 200.0f * s});
    MakeBox(engine, {"Road", {-1, -0.5f, 100}, {24, 1, 200}}, &segment);
    MakeBox(engine, {"Division", {-1, 2, 150}, {24, 4, 3}, true}, &segment);
    for (int c = 0; c < 38; ++c) {
      SceneObject& car =
          MakeBox(engine, {"Car", {-11.0f + 5.0f * (c % 5), 1, 5.0f * c}, {2, 2, 4}, true, "Car"},
                  &segment);
      car.AddComponent<Counter>();
      auto& animator = car.AddComponent<eng::Animator>();
      animator.AddState(eng::AnimatorStateDef("Drive"));
      animator.AddState(eng::AnimatorStateDef("Right", 0.5f));
      animator.AddTransition("Drive", "Right", eng::AnimatorCondition::Trigger("Right"));
      animator.AddTransition("Right", "Drive", eng::AnimatorCondition::Finished());
      road.animators.push_back(&animator);
      road.cars.push_back(&car);
    }
    segment.SetActive(s < 2);
    road.segments.push_back(&segment);
  }
  road.rider = &MakeBox(engine, {"Rider", {0, 1, 0}, {1, 1.5f, 2}, true, "Map"});
  road.rider->AddComponent<eng::Rigidbody>().SetKinematic(true);
  road.rider->AddComponent<Counter>();
  SceneObject& figure = engine.CreateObject("Figure");
  figure.GetTransform().SetLocalPosition({3, 4, 20});
  figure.AddComponent<eng::Rigidbody>().SetAngularVelocity({2, 1, 0});
  MakeBox(engine, {"Torso", {0, 0, 0}, {0.6f, 0.8f, 0.4f}}, &figure);
  return road;
}

void RideFrame(eng::Engine& engine, Road& road, int frame) {
  road.rider->GetTransform().Translate({(frame / 50) % 2 ? 0.1f : -0.1f, 0, 1.5f});
  for (std::size_t i = 0; i < road.cars.size(); i += 3) {
    road.cars[i]->GetTransform().Translate({0, 0, 0.25f});
  }
  if (frame % 7 == 0) road.animators[frame % road.animators.size()]->SetTrigger("Right");
  // Pool hand-outs: a segment goes back and another comes out now and then.
  if (frame % 100 == 50) {
    const int out = (frame / 100) % 5;
    road.segments[static_cast<std::size_t>(out)]->SetActive(false);
    road.segments[static_cast<std::size_t>((out + 2) % 5)]->SetActive(true);
  }
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(engine);
  const eng::Transform& t = road.rider->GetTransform();
  eng::RayHit hit;
  world.RayCast(t.Position(), t.Right(), hit);
  world.RayCast(t.Position(), -t.Right(), hit);
  engine.Step();
}

TEST(PhysicsAllocationTest, RideFramesAllocateNothingOnceWarm) {
#if !ZX_COUNT_ALLOCATIONS
  GTEST_SKIP() << "sanitizer builds keep their own allocator";
#endif
  eng::Engine engine;
  Road road = BuildRoad(engine);
  int frame = 0;
  for (; frame < 600; ++frame) RideFrame(engine, road, frame);  // every segment handed out

  const std::size_t before = gAllocations.load();
  for (; frame < 1600; ++frame) RideFrame(engine, road, frame);
  const std::size_t during = gAllocations.load() - before;
  EXPECT_EQ(during, 0u) << "heap allocations in 1000 ride frames";

  // The frames did real work: entries, contacts and IK passes happened.
  int events = 0;
  for (SceneObject* car : road.cars) events += car->GetComponent<Counter>()->events;
  EXPECT_GT(events, 0);
  EXPECT_GT(road.rider->GetComponent<Counter>()->events, 0);
  EXPECT_GT(road.cars[0]->GetComponent<Counter>()->ik, 0);
  EXPECT_GT(eng::PhysicsWorld::Of(engine).PairCount(), 0u);
}

TEST(PhysicsAllocationTest, TheCounterSeesAllocations) {
#if !ZX_COUNT_ALLOCATIONS
  GTEST_SKIP() << "sanitizer builds keep their own allocator";
#endif
  const std::size_t before = gAllocations.load();
  auto* p = new std::vector<int>(100);
  delete p;
  EXPECT_GE(gAllocations.load() - before, 2u);
}

}  // namespace
