#pragma once
// The HUD of the game scene: serves the pause panel, the garage's back action, the return
// to the menu and the control-mode switch.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/run/RideTypes.h"

namespace eng {
class SceneObject;
}
class CrabMovement;
class GameManager;

class UI_Manager : public eng::Component {
 public:
  // Scene data.
  eng::Ref<eng::SceneObject> left, right;          // on-screen steering buttons
  eng::Ref<eng::SceneObject> pausegamecontainer;   // the pause panel
  eng::Ref<eng::SceneObject> shopbg, maincomponets, interfacecam, interfaceshop;

  UI_Manager();
  void OnFirstFrame() override;
  void OnAppPaused(bool paused) override;

  void StartUI();
  void ChangeControl();
  void ChangeControl(ControlMode control);
  void ControlTouch();
  void ControlAcell();
  void Pausebackbutton();
  void PauseFXS();
  void Unpause();
  void Menubackbutton();
  void Menu();

 private:
  void ApplyTouch();
  void ApplyTilt();

  eng::Ref<CrabMovement> playercomponent;
  eng::Ref<GameManager> gamemanager;
};
