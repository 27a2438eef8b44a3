#pragma once
// Runs the store review routine on an object of its own that survives scene loads: a player
// who plays again while the store's flow is open must not lose its answer (the routine of a
// component of the game scene would stop with the scene).

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
class Engine;
}

namespace Vantorel::InAppReview {

class StoreReviewRunner : public eng::Component {
 public:
  // The engine's runner, made on first use (an object "StoreReviewFlow" kept across loads).
  static StoreReviewRunner& Of(eng::Engine& engine);
  // Whether the engine has a store review flow under way.
  static bool FlowUnderWay(const eng::Engine& engine);

  // Starts InAppReviewManager::ShowNativeReviewRoutine() unless one is under way.
  void Start();
  bool Running() const;

 private:
  eng::RoutineId routine_;
};

}  // namespace Vantorel::InAppReview
