#pragma once
// Small shared vocabulary of the physics module: layers, masks, force modes, constraints,
// and the hit and collision records handed to game code.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

class Collider;
class Rigidbody;

// Layers are the scene objects' layer numbers, 0 to 31.
constexpr int kDefaultLayer = 0;
constexpr int kLayerCount = 32;
// Objects on this layer are invisible to ray casts with the default mask.
constexpr int kIgnoreRaycastLayer = 2;

using LayerMask = std::uint32_t;
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << static_cast<unsigned>(layer); }
constexpr LayerMask kAllLayers = ~LayerMask{0};
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~LayerBit(kIgnoreRaycastLayer);

// A ray with no length limit.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

enum class ForceMode {
  Force,    // newtons for the next step: velocity changes by force / mass * step time
  Impulse,  // at once: velocity changes by force / mass
};

// Axes a rigid body may not move along or turn about (world axes), as bit flags.
enum RigidbodyConstraint : std::uint32_t {
  kFreezeNone = 0,
  kFreezePositionX = 1u << 0,
  kFreezePositionY = 1u << 1,
  kFreezePositionZ = 1u << 2,
  kFreezeRotationX = 1u << 3,
  kFreezeRotationY = 1u << 4,
  kFreezeRotationZ = 1u << 5,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// The nearest hit of a ray cast. The pointers stay valid for the rest of the frame.
struct RayHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;   // the collider's object
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // the face's outward normal, in world space
  float distance = 0.0f;   // from the ray's origin, in world units

  const std::string& Tag() const { return object->Tag(); }
  bool CompareTag(std::string_view tag) const { return object && object->CompareTag(tag); }
};

// What a collision callback learns about the other side. Valid during the callback only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  SceneObject* object = nullptr;     // its object
  Rigidbody* rigidbody = nullptr;    // the body it belongs to, if any
  glm::vec3 point{0.0f};             // a point in the overlap of the two boxes, world space
  glm::vec3 normal{0.0f};            // unit, points from the other collider towards this one
  float depth = 0.0f;                // how far the boxes overlap along `normal`
  glm::vec3 relativeVelocity{0.0f};  // the other's velocity minus this side's, units per s

  const std::string& Tag() const { return object->Tag(); }
  bool CompareTag(std::string_view tag) const { return object && object->CompareTag(tag); }
};

}  // namespace eng
