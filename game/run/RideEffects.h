#pragma once
// Small helpers of the ride's effect objects.

#include "engine/core/Component.h"

// Marks an effect that draws a trail (the brake and fire trails): the rider takes away the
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

// Switches its object off for good when it goes out of sight, directly or with a parent (a
// trail when its anchor is hidden): a spent effect, which FxManager shows again at its next
// call instead of building a new copy, so that trails cost a ride no allocation.
class SpentWhenHidden : public eng::Component {
 public:
  void OnDisabled() override;
};
