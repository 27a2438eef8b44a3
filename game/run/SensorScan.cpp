/*
 * Detects near misses and crashes for the rider. After each play frame it casts one ray to either
 * side, filters the hit by distance and tag, and asks the car found whether the pass counts; if
 * so, the HUD gets the points and the effect is shown on that side. Crashes take a separate path,
 * through the trigger callback.
 */
#include "game/run/SensorScan.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/run/CrabMovement.h"
#include "game/run/FxManager.h"
#include "game/run/GameManager.h"
#include "game/run/RideTable.h"
#include "game/run/UI_Manager.h"
#include "game/world/CarObstacle.h"

namespace {

// The CarObstacle on the object or its nearest ancestor that has one.
CarObstacle* CarOf(eng::SceneObject* object) {
  for (; object; object = object->Parent()) {
    if (CarObstacle* car = object->GetComponent<CarObstacle>()) return car;
  }
  return nullptr;
}

}  // namespace

void SensorScan::OnFirstFrame() {
  uimanager = GetEngine().FindComponent<UI_Manager>();
  // The present value is passed as its own fallback, so an unreadable cell leaves the points
  // unchanged.
  finapoints = ridetable::Integer(ridetable::Row::combo, "MAX SPEED", finapoints);
  playercomponent = Owner().GetComponent<CrabMovement>();
  _fx = GetEngine().FindComponent<FxManager>();
}

void SensorScan::OnAfterFrame() {
  if (GameManager::gamecontroller != GameController::play) return;
  // The two sides are independent, so one frame can pay a bonus for each.
  Scan(true);
  Scan(false);
}

bool SensorScan::Scan(bool rightSide) {
  eng::Transform& pose = GetTransform();
  const glm::vec3 direction = rightSide ? pose.Right() : -pose.Right();
  eng::RayHit hit;
  if (!eng::PhysicsWorld::Of(GetEngine()).RayCast(pose.Position(), direction, hit)) return false;
  // Tag and distance first: a car is asked only when it is close enough to count.
  const float carLimit = rightSide ? kCarRight : kCarLeft;
  const float stoneLimit = rightSide ? kStoneRight : kStoneLeft;
  const bool near = (hit.distance < carLimit && hit.CompareTag("Car")) ||
                    (hit.distance < stoneLimit && hit.CompareTag("Stone"));
  // The limits are exclusive and differ by side: a car at 2.4 counts on the right (2.5) but not on
  // the left (2.25). A hit with another tag never counts, however close.
  if (!near) return false;
  CarObstacle* car = CarOf(hit.object);
  // A "Stone" must also belong to an object with a CarObstacle on itself or an ancestor, otherwise
  // it pays nothing.
  if (!car || !car->AlreadyPass()) return false;
  if (UI_Manager* hud = uimanager.Get()) {
    hud->SetExtrapoints(finapoints, ridetable::Text(English::rowIds::TXT_Fina));
  }
  CrabMovement* rider = playercomponent.Get();
  // The effect needs the rider for its anchor; the points above are paid even without one.
  if (FxManager* fx = _fx.Get(); fx && rider) {
    fx->FinaFX(true, rightSide ? rider->finafxright.Get() : rider->finafxleft.Get());
  }
  return true;
}

void SensorScan::OnTriggerEntered(eng::Collider& other) {
  // The tag is checked on the collider's own object only, with no climb through the parents as in
  // CarOf.
  if (!other.Owner().CompareTag("Car")) return;
  if (CrabMovement* rider = playercomponent.Get()) rider->End(DeathTypes::front);
}
