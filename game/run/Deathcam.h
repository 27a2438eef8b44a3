#pragma once
// The crash camera. Activated at a crash (GameManager::EndGame), it follows the rider's
// tumbling body from above and behind, and hands the view back to the follow camera when it
// falls into water. Its object needs a trigger-sensing collider for the water.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameManager;

class Deathcam : public eng::Component {
 public:
  static constexpr glm::vec3 kOffset{0.0f, 5.0f, -15.0f};

  eng::Ref<eng::SceneObject> target;  // the rider's main ragdoll body, taken on the first frame
  eng::Ref<GameManager> gamemanager;
  bool can = true;  // the camera follows

  void OnFirstFrame() override;
  // After all other per-frame work, so that it sees where physics put the body.
  void OnAfterFrame() override;
  void OnTriggerEntered(eng::Collider& other) override;
};
