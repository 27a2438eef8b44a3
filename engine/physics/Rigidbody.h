#pragma once
// A rigid body: the physics world moves its object (in world space) by velocity, gravity
// and forces, keeps it above the ground plane and pushes it out of solid colliders. A
// kinematic body is left where its transform puts it. The colliders on the body's object
// and on its descendants (up to the next body) belong to it and never touch each other.
//
// Units: mass in kilograms, velocity in units per second, angular velocity in radians per
// second about world axes, drag per second. The centre of mass is the object's origin.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  // Must be above 0; anything else is refused with a warning.
  void SetMass(float mass);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic) { kinematic_ = kinematic; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }

  const glm::vec3& Velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }
  const glm::vec3& AngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
  }
  // Fraction of speed lost per second (velocity *= 1 / (1 + drag * dt)); 0 by default.
  float Drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
  // How much of its speed into the ground plane it keeps, bounced back up (0: none, as by
  // default; 1: all). Slow landings do not bounce, so a bouncing body comes to rest.
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness) { bounciness_ = glm::clamp(bounciness, 0.0f, 1.0f); }
  // RigidbodyConstraint flags.
  std::uint32_t Constraints() const { return constraints_; }
  void SetConstraints(std::uint32_t constraints) { constraints_ = constraints; }

  // A force (or impulse) in world axes, applied in the next physics step only. Forces
  // added before one step add up; a kinematic body ignores them.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // Whether the body rested on the ground plane in the last step.
  bool IsGrounded() const { return grounded_; }
  // Whether the world moves this body (registered, and not kinematic).
  bool IsSimulated() const { return world_ != nullptr && !kinematic_; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float bounciness_ = 0.0f;
  std::uint32_t constraints_ = kFreezeNone;
  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingImpulse_{0.0f};
  bool grounded_ = false;
  PhysicsWorld* world_ = nullptr;  // set while registered
  std::uint32_t index_ = 0;        // index in the world's bodies while registered
  std::uint32_t serial_ = 0;       // registration order, for deterministic ordering
};

}  // namespace eng
