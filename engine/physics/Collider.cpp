/*
 * Keeps a box collider and its physics world in step. Enabling registers it, disabling or
 * destruction takes it out, and each setter stores its value before telling the world, if there is
 * one.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::~Collider() {
  if (world_) world_->Unregister(*this);
}

void Collider::SetCentre(const glm::vec3& centre) {
  centre_ = centre;
  if (world_) world_->ColliderChanged(*this);
}

void Collider::SetSize(const glm::vec3& size) {
  size_ = size;
  if (world_) world_->ColliderChanged(*this);
}

void Collider::SetTrigger(bool isTrigger) {
  isTrigger_ = isTrigger;
  if (world_) world_->ColliderChanged(*this);
}

OrientedBox Collider::WorldBox() const {
  // Walks the parent chain on every call, so the cost grows with the object's depth in the scene.
  return PlaceBox(ComputeParentFrame(Owner()), Owner(), centre_, size_);
}

Rigidbody* Collider::AttachedRigidbody() const {
  for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
    if (Rigidbody* body = o->GetComponent<Rigidbody>()) return body;
  }
  return nullptr;
}

void Collider::OnEnabled() { PhysicsWorld::Of(GetEngine()).Register(*this); }

void Collider::OnDisabled() {
  if (world_) world_->Unregister(*this);
}

}  // namespace eng
