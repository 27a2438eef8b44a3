#pragma once
// The physics world's own records, private to the physics code: a proxy per registered
// collider, the overlapping pairs of a step, the touches of its solid pairs, the events it
// collects for delivery, and the work of each rigid body during the step.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/physics/BoxGeometry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

struct PhysicsWorld::Proxy {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  std::uint32_t serial = 0;  // registration order; a new one at every registration
  int body = -1;             // index in bodies_
  std::uint64_t chain = 0;   // signature of the parent chain when `body` was found
  std::uint64_t bodiesVersion = 0;
  glm::vec3 centre{0.0f};  // the collider's own values, kept here so that a
  glm::vec3 size{1.0f};    // pose update reads the transforms only
  OrientedBox box;
  Aabb bounds;
  glm::vec3 lastCentre{0.0f};  // box centre at the end of the last step
  LayerMask layerBit = 1;
  int layer = 0;
  bool trigger = false;
};

struct PhysicsWorld::Pair {
  std::uint64_t key = 0;  // lower serial in the high half
  std::uint32_t a = 0;    // proxy with the lower serial
  std::uint32_t b = 0;
  std::int32_t touch = -1;  // index in touches_ for a solid pair, -1 for a trigger pair
  bool Solid() const { return touch >= 0; }
};

struct PhysicsWorld::Touch {
  BoxContact contact;                // normal from a towards b
  glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's, before the response
};

struct PhysicsWorld::PairMark {
  std::uint64_t key = 0;
  bool solid = false;
};

enum class PhysicsWorld::EventKind : std::uint8_t { TriggerEntered, CollisionBegun, Contact };

struct PhysicsWorld::Event {
  EventKind kind;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  glm::vec3 point, normal, relativeVelocity;  // normal from a towards b; velocity b - a
  float depth;
};

struct PhysicsWorld::BodyWork {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool moved = false;
  bool rotated = false;
  int depth = 0;
  float lowest = 0.0f;
  bool hasSolid = false;
  bool touched = false;      // in a solid contact this step
  glm::vec3 pushUp{0.0f};    // largest positive correction per axis this step
  glm::vec3 pushDown{0.0f};  // largest negative correction per axis this step
};

}  // namespace eng
