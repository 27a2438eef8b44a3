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
// No safe line. A bike (0.8 wide) touches a car's trigger (2.4 wide) whenever their centres
// are less than 1.6 apart sideways. Cars do not keep to the middle of their lanes: the
// traffic holds nine lateral places, 2.6 apart from -11.2 to 9.6 (kCoveredX), each taken by
// a straight-driving car in two of the five segment types, so a rider who keeps to any
// place between the lane limits meets a car there twice per 1000 units of road (once within
// the first two or three segments). The lane changes come on top and move in front of the
// rider.
//
// Never a wall: the cars of a group stand at least kGroupSpacing apart along the road and
// all drive the same way at the same speed, so no two of them are ever side by side. Side
// by side there can only be cars of different groups: an oncoming car crossing one going
// the rider's way, or the front groups of two neighbouring segments where the later one
// has not yet caught up (by 15 units per second of the time between their placements).
// At most four cars then stand level with each other, leaving gaps of several units, and
// the cars of the rider's way never leave the three right lanes nor oncoming ones the two
// left lanes.
//
// Segments are 180 to 240 units long and hold 4 to 9 cars each, 26 to 36 over the 1000
// units of the cycle. Every copy of a traffic group is drawn afresh from the run's seeded
// generator when the pool makes it (TrafficGroups.h): which cars change lanes and where
// they stand along the road, how many extra cars there are, their models and paints. Each
// time the copy comes out of the pool again, where its cars stand, their models and paints
// are drawn again (TrafficRedraw.h): no lap of the cycle repeats the one before.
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
// Lanes 0 and 1 carry oncoming traffic (-z), lanes 2 to 4 the rider's way (+z).
inline constexpr float kRoadLeft = -13.5f;    // asphalt edges
inline constexpr float kRoadRight = 11.5f;
inline constexpr float kRiderLeft = -12.5f;  // the rider's lane limits
inline constexpr float kRiderRight = 10.5f;

// --- Cars ----------------------------------------------------------------------------
inline constexpr float kCarWidth = 2.2f;
// The car models: a compact, a saloon and a van. Every model is as wide as the others.
struct CarModel {
  const char* name;
  float length;
  float height;
};
inline constexpr std::array<CarModel, 3> kCarModels = {
    {{"compact", 3.8f, 1.4f}, {"saloon", 4.4f, 1.5f}, {"van", 5.4f, 2.1f}}};
inline constexpr float kCarLength = 4.4f;  // the saloon's (tests and tools place saloons)
// The trigger that the rider's sensor sees and that crashes the rider: a little larger.
inline constexpr float kCarTriggerWidth = 2.4f;
inline constexpr float kCarTriggerMargin = 0.2f;  // longer and higher than the body
inline constexpr float kCarTriggerLength = kCarLength + kCarTriggerMargin;
// Along the road, the cars of one group stand at least this far apart (centre to centre).
inline constexpr float kGroupSpacing = 14.0f;
// The lateral places that straight-driving cars always hold (see the top of this file).
inline constexpr std::array<float, 9> kCoveredX = {-11.2f, -8.6f, -6.0f, -3.4f, -0.8f,
                                                   1.8f,   4.4f,  7.0f,  9.6f};
// The sides of the road, by the centres of their cars: those of the rider's way never
// further left than this, oncoming ones never further right than that, so two cars passing
// each other keep clear (2.4 apart, wider than a car).
inline constexpr float kFirstOwnWayX = -3.5f;
inline constexpr float kLastOncomingX = -5.9f;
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
