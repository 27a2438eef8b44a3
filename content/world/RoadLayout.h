#pragma once
// The measures of the road and its traffic, shared by the segment and traffic builders.
//
// Why these numbers. The rider rides along +z at 45 to 115 units per second and steers
// between local x -12.5 and 10.5, sideways at a quarter of its speed: one lane of 5 units
// takes 20 units of travel to cross. Five lanes of 5 units fill that range (centres -11,
// -6, -1, 4, 9): the two on the left carry oncoming traffic, the three on the right traffic
// going the rider's way. Cars drive at 15 units per second, so the rider closes on cars
// ahead at 30 to 100 and on oncoming ones at 60 to 130 units per second.
//
// Segments are 180 to 240 units long and hold 4 to 8 cars each, 29 over the 1000 units of
// the cycle: one car per 34 units of road. The rider comes level with a car about twice a
// second at 80 units per second (under once at 45, over three times at 115), and in its
// own lane needs a lane change every couple of seconds. Riding
// between two lanes passes cars 1.3 units from their sides, inside the near-miss reach of
// 2.25 (left) and 2.5 (right): near misses are there for the taking.
//
// Never a wall: the oncoming cars of a group stand at least 12 units apart along the road
// whatever their lane (they all move at the same speed, so that holds for good, and groups
// of different segments drift apart), so at any point at most one of the two oncoming
// lanes is taken. The cars going the rider's way never leave the three right lanes (their
// lane changes end at x -2 at the leftmost), so a gap more than four units wide is always
// open on the left half of the road. A wall across all five lanes cannot form.
//
// Streaming: the starting segment has three division volumes, so three segments are
// placed before the rider reaches the first of them; every other segment has one, half
// way along. The rider is thus always 2.5 segments (about 500 units) short of the end of
// the road, well past the camera's fog, and the segment dropped at each placement lies
// wholly behind it. One group of each kind is out at a time (each type is once in the
// cycle of five, and a segment's groups go back before it is placed again), so the pool
// starts with one copy of each kind and never grows.

#include <array>

namespace content::road {

// --- Lanes ---------------------------------------------------------------------------
inline constexpr float kLaneWidth = 5.0f;
inline constexpr std::array<float, 5> kLaneX = {-11.0f, -6.0f, -1.0f, 4.0f, 9.0f};
inline constexpr int kFirstOncomingLane = 0;  // lanes 0 and 1: oncoming (-z)
inline constexpr int kFirstOwnWayLane = 2;    // lanes 2 to 4: the rider's way (+z)
inline constexpr float kRoadLeft = -13.5f;    // asphalt edges
inline constexpr float kRoadRight = 11.5f;
inline constexpr float kRiderLeft = -12.5f;  // the rider's lane limits
inline constexpr float kRiderRight = 10.5f;

// --- Cars ----------------------------------------------------------------------------
inline constexpr float kCarWidth = 2.2f;
inline constexpr float kCarHeight = 1.5f;
inline constexpr float kCarLength = 4.4f;
// The trigger that the rider's sensor sees and that crashes the rider: a little larger.
inline constexpr float kCarTriggerWidth = 2.4f;
inline constexpr float kCarTriggerLength = 4.6f;
// Along the road, oncoming cars of a group stand at least this far apart.
inline constexpr float kOncomingSpacing = 12.0f;
// The audio item a car plays when a wrecked bike bumps into it.
inline constexpr const char* kCarBumpSound = "gp_car";

// --- Segments ------------------------------------------------------------------------
// Segment types, numbered as the spawners' idbloco.
enum class SegmentType { CidadeT2 = 0, CidadeT3 = 1, Deserto = 2, PonteT1 = 3, PonteT2 = 4 };
inline constexpr std::array<SegmentType, 5> kCycle = {SegmentType::CidadeT2, SegmentType::CidadeT3,
                                                      SegmentType::Deserto, SegmentType::PonteT1,
                                                      SegmentType::PonteT2};

float SegmentLength(SegmentType type);
const char* SegmentName(SegmentType type);

// The starting segment: from z -100 to 200, no traffic, three division volumes.
inline constexpr float kStartBehind = 100.0f;
inline constexpr float kStartLength = 200.0f;
inline constexpr std::array<float, 3> kStartDivisions = {20.0f, 70.0f, 120.0f};

// Division volumes: as wide as the world, deeper than the rider's 1.9 units per frame at
// top speed plus the tracker's own depth, so none is ever stepped over.
inline constexpr float kDivisionWidth = 60.0f;
inline constexpr float kDivisionHeight = 6.0f;
inline constexpr float kDivisionDepth = 6.0f;

// Where the cycle's segments wait, switched off, before their first placement.
inline constexpr float kParkedY = -100.0f;
inline constexpr float kParkedZ = -2000.0f;

// The object tagged "Map" sits on a layer of its own that meets only the division
// volumes' layer (the one ray casts ignore, shared with the water).
inline constexpr int kRoadTrackerLayer = 9;

// Bridges: the deck spans the asphalt and a walkway each side; water lies below and
// beside it. The water's trigger volumes stand beside the deck up to above a falling
// rider's crash camera, so that going over the railing reaches the water.
inline constexpr float kDeckLeft = -15.0f;
inline constexpr float kDeckRight = 13.0f;
inline constexpr float kWaterLevel = -4.0f;
inline constexpr float kWaterTop = 9.0f;
inline constexpr float kWaterReach = 90.0f;  // how far the water extends each side

}  // namespace content::road
