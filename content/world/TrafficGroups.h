#pragma once
// The traffic groups: one template per pool kind, named exactly as the kind, holding the
// cars of one side of one segment type. Front groups ("...frente") stand at the far end of
// their segment and hold the cars going the rider's way, in the three right lanes; back
// groups ("...back") stand at its near end and hold the oncoming cars of the two left
// lanes. Every car is tagged "Car" and has its trigger, its solid body, its path and its
// lane-change animation; every group re-arms its cars with CarRandomize.
//
// A kind's cars are drawn from the run's seeded generator each time the pool makes a copy:
// its straight cars on the lateral places the kind holds (RoadLayout.h), up to two extra
// cars that change lanes (or may), where each stands along the segment, its model and its
// paint. Each later hand-out of the copy draws again where its cars stand, their drift off
// their places, their models and paints (TrafficRedraw.h). The same seed makes the same
// copies and the same draws.

#include <glm/glm.hpp>
#include <vector>

#include "content/world/RoadLayout.h"
#include "engine/core/Engine.h"
#include "game/world/CarObstacle.h"
#include "game/world/PoolKind.h"

namespace eng {
class Random;
}

namespace content {

// One car of a group, in its group's frame (the group's origin is its marker).
struct CarPlan {
  float x = 0.0f;
  float z = 0.0f;
  CarObstacles path = CarObstacles::reto;
  bool frente = true;
  bool reverse = false;  // _reverseDirection
  int model = 1;         // index into road::kCarModels
  int paint = 0;
  // Where the car keeps to sideways: within `drift` of `anchor` (its place or lane).
  float anchor = 0.0f;
  float drift = 0.0f;
};

// The ten kinds, in PoolKind order.
std::vector<PoolKind> TrafficKinds();
road::SegmentType SegmentOfKind(PoolKind kind);
bool IsFrontKind(PoolKind kind);

// The lateral places of road::kCoveredX that the kind's straight cars always hold.
std::vector<float> CoveredPlaces(PoolKind kind);

// The cars of one copy of a kind's group, drawn from `random`. `density` 1 is the shipped
// traffic; a higher one repeats it along the segment (benchmarks).
std::vector<CarPlan> TrafficCars(PoolKind kind, eng::Random& random, int density = 1);
// Draws a copy's cars again, in place and without allocating: where each stands along the
// segment, its drift off its place, its model and its paint. Which cars there are, their
// places and lanes, path kinds and directions stay. With `places` false only models and
// paints are drawn (the denser benchmark road, whose repeats are placed clear of each
// other once).
void RedrawTraffic(PoolKind kind, std::vector<CarPlan>& cars, eng::Random& random,
                   bool places = true);
// The colour of a paint index.
glm::vec4 CarPaint(int paint);
// Along which way of the road (+1: +z, -1: -z) the car drives before any lane change.
float DrivingDirection(const CarPlan& car);
// Where the car ends up sideways once its lane change (if any) is done.
float FinalX(const CarPlan& car);

// The template of a kind's group; each copy draws its cars from the engine's generator.
eng::Prefab TrafficGroupPrefab(PoolKind kind, int density = 1);

}  // namespace content
