#include "game/run/CrabMovement.h"

#include "engine/prefs/Preferences.h"
#include "game/run/GameManager.h"

CrabMovement::CrabMovement() {
  RegisterMethod("StartRun", &CrabMovement::StartRun);
}

void CrabMovement::OnCreated() {
  if (eng::Preferences::Current().GetInt("control") != 0) {
    controlmode = ControlMode::acell;
  } else {
    touchleft = touchright = false;
    controlmode = ControlMode::touch;
    touchcenter = true;
  }
}

void CrabMovement::StartRun() { GameManager::gamecontroller = GameController::play; }

void CrabMovement::SetTouch() {
  controlmode = ControlMode::touch;
  touchleft = touchright = false;
  touchcenter = true;
}

void CrabMovement::SetAceleration() { controlmode = ControlMode::acell; }
