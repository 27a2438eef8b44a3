/*
 * Keeps a body registered with the world while it is enabled, and gathers forces that the world's
 * next step uses up and clears.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
  // The negated test also refuses NaN, and the step divides by this mass.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Warning("A rigid body's mass must be above 0; \"" + Owner().Name() + "\" keeps " +
                 std::to_string(mass_));
    return;
  }
  mass_ = mass;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (kinematic_) return;
  (mode == ForceMode::Impulse ? pendingImpulse_ : pendingForce_) += force;
}

void Rigidbody::OnEnabled() { PhysicsWorld::Of(GetEngine()).Register(*this); }

void Rigidbody::OnDisabled() {
  if (world_) world_->Unregister(*this);
}

}  // namespace eng
