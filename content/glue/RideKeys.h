#pragma once
// Scene glue: the keyboard plays the ride's on-screen controls. Left/A and Right/D steer
// while held and centre on release, Down/S is the brake, Up/W/Space the wheelie button. In
// tilt mode the steering keys tilt the device instead (a quarter of gravity each way), so
// that both control modes can be played and scripted. Escape, the back key, is the game
// flow's own.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class UI_Manager;

namespace content {

class RideKeys : public eng::Component {
 public:
  static constexpr float kKeyTilt = 0.25f;

  eng::Ref<UI_Manager> hud;

  void OnFrame() override;
};

}  // namespace content
