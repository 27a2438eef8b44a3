#pragma once
// Small helpers of the ride's effect objects.

#include "engine/core/Component.h"

// Marks an effect that draws a trail (the brake and fire trails): the rider removes the
// first active one under its trail anchor when the brake is pressed again.
class TrailMark : public eng::Component {};

// Closes its object 1.2 s after each time it is shown (the near-miss streaks).
class AutoClose : public eng::Component {
 public:
  static constexpr float kShownSeconds = 1.2f;

  AutoClose();
  void OnEnabled() override;
  void Delay();
};

// Destroys its object when the object is switched off, directly or with a parent.
class AutoDestroy : public eng::Component {
 public:
  void OnDisabled() override;
};
