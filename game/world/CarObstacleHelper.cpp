/*
 * Filters contacts by tag, so contacts without an object or tag have no effect.
 */
#include "game/world/CarObstacleHelper.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"

void CarObstacleHelper::OnContact(const eng::Collision& collision) {
  if (collision.object && collision.CompareTag("Car")) GetEngine().Destroy(*collision.object);
}
