#pragma once
// Scene glue: callbacks the scene data runs when an object starts, the way an animation
// or start event of a scene would.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace content {

// Runs its callbacks on the object's first frame.
class OnFirstFrameEvent : public eng::Component {
 public:
  std::vector<std::function<void()>> callbacks;
  void OnFirstFrame() override {
    for (auto& callback : callbacks) callback();
  }
};

// Runs its callbacks each time the object becomes active (after the first time).
class OnEnabledEvent : public eng::Component {
 public:
  std::vector<std::function<void()>> callbacks;
  void OnEnabled() override {
    for (auto& callback : callbacks) callback();
  }
};

}  // namespace content
