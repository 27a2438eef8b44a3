/*
 * Holds the camera at a fixed world offset from the rider's ragdoll body, until the camera sinks
 * to height zero or touches water.
 */
#include "game/run/Deathcam.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"

void Deathcam::OnFirstFrame() {
  gamemanager = GetEngine().FindComponent<GameManager>();
  CrabMovement* rider = gamemanager ? gamemanager->GetPlayer() : nullptr;
  eng::Rigidbody* body = rider ? rider->ragdoll.Get() : nullptr;
  target = body ? &body->Owner() : nullptr;
}

void Deathcam::OnAfterFrame() {
  eng::Transform& pose = GetTransform();
  eng::SceneObject* body = target.Get();
  // The height tested is the camera's own, from the last placement: a body at y -5 puts the camera
  // at 0, and the follow ends there.
  if (!body || !can || pose.Position().y <= 0.0f) return;
  pose.SetPosition(body->GetTransform().Position() + kOffset);
}

void Deathcam::OnTriggerEntered(eng::Collider& other) {
  if (!other.Owner().CompareTag("agua")) return;
  can = false;
  if (GameManager* flow = gamemanager.Get()) flow->PreGame();
}
