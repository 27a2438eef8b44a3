/*
 * Keeps one runner component for an engine to reuse and one routine at a time on it; Start and
 * FlowUnderWay both rely on Running to tell whether a flow is still open.
 */
#include "services/engagement/StoreReviewRunner.h"

#include "engine/core/Engine.h"
#include "services/engagement/InAppReviewManager.h"

namespace Vantorel::InAppReview {

StoreReviewRunner& StoreReviewRunner::Of(eng::Engine& engine) {
  if (StoreReviewRunner* runner = engine.FindComponent<StoreReviewRunner>(true)) return *runner;
  eng::SceneObject& object = engine.CreateObject("StoreReviewFlow");
  engine.KeepAcrossLoads(object);
  return object.AddComponent<StoreReviewRunner>();
}

bool StoreReviewRunner::FlowUnderWay(const eng::Engine& engine) {
  // Only looks the runner up, so asking creates no object.
  const StoreReviewRunner* runner = engine.FindComponent<StoreReviewRunner>(true);
  return runner && runner->Running();
}

void StoreReviewRunner::Start() {
  if (Running()) return;
  routine_ = StartRoutine(InAppReviewManager::ShowNativeReviewRoutine());
}

bool StoreReviewRunner::Running() const {
  // The id stays set after the routine ends, so the engine is asked too.
  return !routine_.IsNone() && GetEngine().Routines().IsRunning(routine_);
}

}  // namespace Vantorel::InAppReview
