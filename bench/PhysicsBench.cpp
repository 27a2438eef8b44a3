// One physics step of a ride: a road of five segments with their traffic, about 200
// colliders of which about 60 are active (the rest are pool copies switched off), the cars
// and the rider moving by transform, plus the rider's two sideways ray casts.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using eng::SceneObject;

struct RoadScene {
  eng::Engine engine;
  std::vector<SceneObject*> cars;  // active ones
  SceneObject* rider = nullptr;
  std::size_t colliders = 0;

  SceneObject& Box(const std::string& name, SceneObject* parent, glm::vec3 position, glm::vec3 size,
                   bool trigger) {
    SceneObject& o = engine.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(position);
    o.AddComponent<eng::Collider>(glm::vec3(0.0f), size, trigger);
    ++colliders;
    return o;
  }

  RoadScene() {
    for (int s = 0; s < 5; ++s) {
      SceneObject& segment = engine.CreateObject("Segment");
      segment.GetTransform().SetLocalPosition({0, 0, 200.0f * s});
      Box("Road", &segment, {-1, -0.5f, 100}, {24, 1, 200}, false);
      Box("Division", &segment, {-1, 2, 150}, {24, 4, 3}, true);
      for (int g = 0; g < 2; ++g) {  // two traffic groups per segment
        SceneObject& group = engine.CreateObject("Group", &segment);
        group.GetTransform().SetLocalPosition({0, 0, 100.0f * g});
        for (int c = 0; c < 19; ++c) {
          SceneObject& car =
              Box("Car", &group, {-11.0f + 5.0f * (c % 5), 1, 5.0f * c}, {2, 2, 4}, true);
          car.SetTag("Car");
          if (s == 0 || (s == 1 && g == 0)) cars.push_back(&car);
        }
        group.SetActive(s == 0 || (s == 1 && g == 0));
      }
      segment.SetActive(s < 2);
    }
    rider = &Box("Rider", nullptr, {0, 1, 0}, {1, 1.5f, 2}, true);
    rider->SetTag("Map");
    rider->AddComponent<eng::Rigidbody>().SetKinematic(true);
  }

  // Moves by local position: what Translate itself costs is the movers' business.
  static void Move(SceneObject& o, const glm::vec3& delta) {
    eng::Transform& t = o.GetTransform();
    t.SetLocalPosition(t.LocalPosition() + delta);
  }
  void MoveTraffic(int frame) {
    Move(*rider, {(frame / 50) % 2 ? 0.1f : -0.1f, 0, 1.5f});
    if (rider->GetTransform().LocalPosition().z > 300.0f) {
      rider->GetTransform().SetLocalPosition({0, 1, 0});
    }
    for (SceneObject* car : cars) Move(*car, {0, 0, (frame / 200) % 2 ? -0.25f : 0.25f});
  }
};

void BM_PhysicsRideStep(benchmark::State& state) {
  RoadScene scene;
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(scene.engine);
  eng::RayHit hit;
  int frame = 0;
  auto ride = [&] {
    scene.MoveTraffic(frame++);
    world.SyncTransforms();  // what a new frame's first ray cast does: reread the poses
    const eng::Transform& t = scene.rider->GetTransform();
    benchmark::DoNotOptimize(world.RayCast(t.Position(), t.Right(), hit));
    benchmark::DoNotOptimize(world.RayCast(t.Position(), -t.Right(), hit));
    world.Step(static_cast<float>(eng::Time::kStepSeconds));
  };
  for (int i = 0; i < 600; ++i) ride();  // warm
  const auto before = bench::AllocationCount();
  for (auto _ : state) ride();
  bench::ReportAllocations(state, before);
  state.counters["colliders"] = static_cast<double>(scene.colliders);
  state.counters["active"] = static_cast<double>(world.ColliderCount());
  state.counters["pairs"] = static_cast<double>(world.PairCount());
}
BENCHMARK(BM_PhysicsRideStep);

void BM_PhysicsTwoRayCasts(benchmark::State& state) {
  RoadScene scene;
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(scene.engine);
  world.SyncTransforms();
  eng::RayHit hit;
  const glm::vec3 origin(0, 1, 10);
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.RayCast(origin, {1, 0, 0}, hit));
    benchmark::DoNotOptimize(world.RayCast(origin, {-1, 0, 0}, hit));
  }
}
BENCHMARK(BM_PhysicsTwoRayCasts);

}  // namespace
