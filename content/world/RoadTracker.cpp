/*
 * Copies a position every frame; the game flow, looked up once on the first frame, serves only
 * while no target is set.
 */
#include "content/world/RoadTracker.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"

namespace content {

void RoadTracker::OnFirstFrame() { flow_ = GetEngine().FindComponent<GameManager>(); }

void RoadTracker::OnFrame() {
  const eng::SceneObject* followed = target.Get();
  if (!followed) {
    const GameManager* flow = flow_.Get();
    // Asked for anew each frame, so a rider that appears later is still followed.
    const CrabMovement* rider = flow ? flow->GetPlayer() : nullptr;
    followed = rider ? &rider->Owner() : nullptr;
  }
  if (followed) GetTransform().SetPosition(followed->GetTransform().Position());
}

}  // namespace content
