#pragma once
// The four ride-ready bikes and their effects: each bike object carries its rider
// (CrabMovement), sensor, own rigid body and box collider, engine sound and controller; its
// body leans and wheelies; its rider figure sits on it with a pose, a ragdoll body and
// colliders; its effect objects are the brake light, trail anchor, near-miss streaks and
// headlight. The bikes are built inactive: the garage activates the equipped one.

#include "engine/core/Engine.h"
#include "game/run/RideTypes.h"

class CrabMovement;

namespace content {

// The rider's object stands this high above the road, so that the sensor's rays cross the
// traffic's boxes rather than graze their bottom.
inline constexpr float kRideHeight = 0.5f;

// The bike's box collider: half its width, for those who place things beside it.
inline constexpr float kBikeHalfWidth = 0.4f;

const char* BikeObjectName(MotoType kind);

// Builds bike `kind` under `parent` (inactive, at the start of the road). Its `_result`,
// `uiman` and the others are found or set by the scene.
CrabMovement& BuildBike(eng::Engine& engine, eng::SceneObject& parent, MotoType kind);

// The templates of the ride's trails, copied under a bike's trail anchor.
eng::Prefab BrakeTrailPrefab();
eng::Prefab FireTrailPrefab();

// The wind streaks, in front of the camera they are built under (inactive).
eng::SceneObject& BuildWindStreaks(eng::Engine& engine, eng::SceneObject& camera);

}  // namespace content
