#pragma once
// The rider: one on each bike of the game scene; the garage activates the equipped one.

#include "engine/core/Component.h"
#include "game/run/RideTypes.h"

class CrabMovement : public eng::Component {
 public:
  ControlMode controlmode = ControlMode::touch;
  bool touchleft = false;
  bool touchright = false;
  bool touchcenter = false;

  CrabMovement();
  void OnCreated() override;

  // Run state play; the bike's controller switches to running.
  void StartRun();
  void SetTouch();
  void SetAceleration();
};
