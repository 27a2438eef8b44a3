#pragma once
// The traffic groups: one template per pool kind, named exactly as the kind, holding the
// cars of one side of one segment type. Front groups ("...frente") stand at the far end of
// their segment and hold the cars going the rider's way, in the three right lanes; back
// groups ("...back") stand at its near end and hold the oncoming cars of the two left
// lanes. Every car is tagged "Car" and has its trigger, its solid body, its path and its
// lane-change animation; every group re-arms its cars with CarRandomize.

#include <vector>

#include "content/world/RoadLayout.h"
#include "engine/core/Engine.h"
#include "game/world/CarObstacle.h"
#include "game/world/PoolKind.h"

namespace content {

// One car of a group, in its group's frame (the group's origin is its marker).
struct CarPlan {
  int lane = 0;  // index into road::kLaneX
  float z = 0.0f;
  CarObstacles path = CarObstacles::reto;
  bool frente = true;
  bool reverse = false;  // _reverseDirection
};

// The ten kinds, in PoolKind order.
std::vector<PoolKind> TrafficKinds();
road::SegmentType SegmentOfKind(PoolKind kind);
bool IsFrontKind(PoolKind kind);

// The cars of a kind's group. `density` 1 is the shipped traffic; a higher one repeats it
// along the segment (benchmarks).
std::vector<CarPlan> TrafficCars(PoolKind kind, int density = 1);
// Along which way of the road (+1: +z, -1: -z) the car drives before any lane change.
float DrivingDirection(const CarPlan& car);

// The template of a kind's group.
eng::Prefab TrafficGroupPrefab(PoolKind kind, int density = 1);

}  // namespace content
