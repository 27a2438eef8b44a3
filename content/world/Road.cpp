#include "content/world/Road.h"

#include "content/world/RoadLayout.h"
#include "content/world/RoadSegments.h"
#include "content/world/RoadTracker.h"
#include "content/world/TrafficGroups.h"
#include "engine/core/Engine.h"
#include "engine/graphics/MeshLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/MapInstantiator.h"
#include "game/world/ObjectPoolManager.h"

namespace content {
namespace {

constexpr int kPoolStartSize = 1;
constexpr int kPoolStep = 1;

ObjectPoolManager& BuildPool(eng::Engine& engine, const RoadOptions& options) {
  if (auto* kept = engine.FindComponent<ObjectPoolManager>(true)) return *kept;
  // Built as a template, so that its list is in place when it comes alive and builds the
  // pool, whether or not a scene is being built.
  ObjectPoolManager* pool = nullptr;
  const int density = options.trafficDensity;
  const eng::Prefab prefab{"ObjectPoolManager", [&pool, density](eng::SceneObject& root) {
                             pool = &root.AddComponent<ObjectPoolManager>();
                             for (PoolKind kind : TrafficKinds()) {
                               pool->objectList.push_back(PoolObject{
                                   TrafficGroupPrefab(kind, density), kPoolStep, kPoolStartSize});
                             }
                           }};
  engine.Instantiate(prefab);
  return *pool;
}

eng::SceneObject& BuildTracker(eng::Engine& engine) {
  // Its layer meets only the division volumes' layer: it never touches a car or the rider.
  eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(engine);
  for (int layer = 0; layer < eng::kLayerCount; ++layer) {
    physics.SetLayerCollision(road::kRoadTrackerLayer, layer, layer == eng::kIgnoreRaycastLayer);
  }
  eng::SceneObject& tracker = engine.CreateObject("MapTracker");
  tracker.SetTag("Map");
  tracker.SetLayer(road::kRoadTrackerLayer);
  // Its box floats above whatever it follows, clear of the rider's sideways rays (which
  // would stop at it) but inside the division volumes' height.
  tracker.AddComponent<eng::Collider>(glm::vec3(0.0f, 4.0f, 0.0f), glm::vec3(1.0f, 2.0f, 2.0f),
                                      true);
  tracker.AddComponent<RoadTracker>();
  return tracker;
}

}  // namespace

RoadParts BuildRoad(eng::Engine& engine, const RoadOptions& options) {
  RoadParts parts;
  // The mesh library is made here, with the scene being built, before the templates ask
  // for the road's meshes.
  eng::MeshLibrary::Of(engine);
  parts.pool = &BuildPool(engine, options);
  parts.start = &engine.Instantiate(StartSegmentPrefab());
  for (road::SegmentType type : road::kCycle) {
    eng::SceneObject& segment = engine.Instantiate(SegmentPrefab(type));
    segment.GetTransform().SetPosition({0.0f, road::kParkedY, road::kParkedZ});
    segment.SetActive(false);
    parts.cycle.push_back(&segment);
  }
  eng::SceneObject& streamer = engine.CreateObject("MapInstantiator");
  parts.streamer = &streamer.AddComponent<MapInstantiator>();
  parts.streamer->firstobject = parts.start;
  for (eng::SceneObject* segment : parts.cycle) parts.streamer->partsofStreet.push_back(segment);
  parts.tracker = &BuildTracker(engine);
  return parts;
}

}  // namespace content
