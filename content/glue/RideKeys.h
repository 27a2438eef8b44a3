#pragma once
// Scene glue: the keyboard plays the ride's on-screen controls. Left/A and Right/D steer
// while held and centre on release, Down/S is the brake, Up/W/Space the wheelie button.
// Escape, the back key, is the game flow's own; the tilt of the tilt mode is the
// accelerometer's x, which the window, the browser and scripts set.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UI_Manager;

namespace content {

class RideKeys : public eng::Component {
 public:
  eng::Ref<UI_Manager> hud;

  void OnFrame() override;
};

// The brake pressed, by its button or its key: the bike brakes, and the brake sounds.
void PressBrake(UI_Manager& hud);

}  // namespace content
