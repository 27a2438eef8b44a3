#pragma once
// A box collider: a box in its object's local units (centre and full size; the object's
// scale applies) that the physics world tests against the other colliders every step.
// A trigger reports entries and takes no part in collision response. The collider counts
// only while it is enabled and its object is active; its layer and tag are the object's.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/BoxGeometry.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

class Collider final : public Component {
 public:
  Collider() = default;
  Collider(const glm::vec3& centre, const glm::vec3& size, bool isTrigger = false)
      : centre_(centre), size_(size), isTrigger_(isTrigger) {}
  ~Collider() override;

  const glm::vec3& Centre() const { return centre_; }
  void SetCentre(const glm::vec3& centre);
  // Full edge lengths in local units; a zero edge makes a flat box.
  const glm::vec3& Size() const { return size_; }
  void SetSize(const glm::vec3& size);
  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool isTrigger);

  // The box in world space, computed now from the object's transform.
  OrientedBox WorldBox() const;
  // The rigid body on this object or its nearest ancestor that has one (none if no body).
  Rigidbody* AttachedRigidbody() const;
  // Whether the physics world currently counts this collider.
  bool IsInWorld() const { return world_ != nullptr; }

  // Joins the world while active and enabled, leaves it otherwise.
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 centre_{0.0f};
  glm::vec3 size_{1.0f};
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;  // set while registered
  std::uint32_t proxy_ = 0;        // index in the world's proxies while registered
};

}  // namespace eng
