#include "game/run/UI_Manager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"

UI_Manager::UI_Manager() {
  RegisterMethod("ChangeControl", [this] { ChangeControl(); });
  RegisterMethod("ControlTouch", &UI_Manager::ControlTouch);
  RegisterMethod("ControlAcell", &UI_Manager::ControlAcell);
  RegisterMethod("Pausebackbutton", &UI_Manager::Pausebackbutton);
  RegisterMethod("PauseFXS", &UI_Manager::PauseFXS);
  RegisterMethod("Unpause", &UI_Manager::Unpause);
  RegisterMethod("Menubackbutton", &UI_Manager::Menubackbutton);
  RegisterMethod("Menu", &UI_Manager::Menu);
}

void UI_Manager::OnFirstFrame() { gamemanager = GetEngine().FindComponent<GameManager>(); }

void UI_Manager::OnAppPaused(bool paused) {
  // In a run the game stands still while it is in the background.
  if (GameManager::fakescene != Fakescene::gameplay) return;
  GetEngine().GetTime().timeScale = paused ? 0.0f : 1.0f;
}

void UI_Manager::StartUI() {
  GameManager* flow = gamemanager.Get();
  if (!flow) flow = GetEngine().FindComponent<GameManager>();
  playercomponent = flow ? flow->GetPlayer() : nullptr;
  ChangeControl();
}

void UI_Manager::ChangeControl() {
  if (CrabMovement* rider = playercomponent.Get()) ChangeControl(rider->controlmode);
}

void UI_Manager::ChangeControl(ControlMode control) {
  if (control == ControlMode::touch) {
    ApplyTouch();
  } else {
    ApplyTilt();
  }
}

void UI_Manager::ControlTouch() { ApplyTouch(); }
void UI_Manager::ControlAcell() { ApplyTilt(); }

void UI_Manager::ApplyTouch() {
  if (left) left->SetActive(true);
  if (right) right->SetActive(true);
  if (CrabMovement* rider = playercomponent.Get()) rider->SetTouch();
  eng::Preferences::Current().SetInt("control", 0);
}

void UI_Manager::ApplyTilt() {
  if (left) left->SetActive(false);
  if (right) right->SetActive(false);
  if (CrabMovement* rider = playercomponent.Get()) rider->SetAceleration();
  eng::Preferences::Current().SetInt("control", 1);
}

void UI_Manager::Pausebackbutton() {
  PauseFXS();
  if (GameManager* flow = gamemanager.Get()) flow->PauseGame();
  if (pausegamecontainer) pausegamecontainer->SetActive(true);
}

void UI_Manager::PauseFXS() {}

void UI_Manager::Unpause() {}

void UI_Manager::Menubackbutton() {
  if (shopbg) shopbg->SetActive(false);
  if (maincomponets) maincomponets->SetActive(true);
  if (interfacecam) interfacecam->SetActive(true);
  if (interfaceshop) interfaceshop->SetActive(false);
}

void UI_Manager::Menu() { GetEngine().LoadScene("GamePlay"); }
