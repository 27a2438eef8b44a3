#pragma once
// The endless road of the game scene: the object pool with a template of every traffic
// kind (made once; it survives scene loads, and later loads find it), the starting segment
// and the cycle of five segments (city type 2, city type 3, desert, bridge type 1, bridge
// type 2), the road streamer, and the object tagged "Map" that sets the placements off.
// RoadLayout.h says why the road measures what it does.

#include <vector>

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng
class MapInstantiator;
class ObjectPoolManager;

namespace content {

struct RoadOptions {
  // Cars per group relative to the shipped traffic (benchmarks ride a denser road).
  int trafficDensity = 1;
};

struct RoadParts {
  ObjectPoolManager* pool = nullptr;  // the one pool (kept from an earlier load, or new)
  MapInstantiator* streamer = nullptr;
  eng::SceneObject* start = nullptr;     // the segment the ride starts on
  std::vector<eng::SceneObject*> cycle;  // in cycle order, switched off until placed
  eng::SceneObject* tracker = nullptr;   // tagged "Map"
};

// Builds the road into the scene being built (or at once, outside a build). The pool's
// start sizes: one group of each kind, which a ride never outgrows (RoadLayout.h).
RoadParts BuildRoad(eng::Engine& engine, const RoadOptions& options = {});

}  // namespace content
