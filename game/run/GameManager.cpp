/*
 * Moves the scene between waiting, riding, paused and crashed by setting one process-wide run
 * state and calling the rider, the HUD, the cameras and the sounds. A missing rider, camera, HUD
 * or sound player is skipped, and the rest of the step still happens. The `paused` and
 * `runStarted` flags start false with each new object, while the static run state outlives it, so
 * the first frame puts that back to pause.
 */
#include "game/run/GameManager.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/CrabMovement.h"
#include "game/run/UI_Manager.h"
#include "game/sound/AudioSFX.h"

GameManager::GameManager() {
  RegisterMethod("PlayGame", &GameManager::PlayGame);
  RegisterMethod("EndGame", &GameManager::EndGame);
  RegisterMethod("PreGame", &GameManager::PreGame);
  RegisterMethod("PauseGame", &GameManager::PauseGame);
  RegisterMethod("UnPauseGame", &GameManager::UnPauseGame);
  RegisterMethod("ResetGame", &GameManager::ResetGame);
  RegisterMethod("SetFakeSceneStore", &GameManager::SetFakeSceneStore);
  RegisterMethod("SetFakeSceneMenu", &GameManager::SetFakeSceneMenu);
}

void GameManager::OnCreated() { eng::Application::SetTargetFrameRate(60); }

void GameManager::OnFirstFrame() {
  gamecontroller = GameController::pause;
  uimanager = GetEngine().FindComponent<UI_Manager>();
  SaveLoadMotoWexlo::SeedFirstLaunch();
}

void GameManager::OnFrame() {
  if (!GetEngine().GetInput().BackKeyDown()) return;
  switch (fakescene) {
    case Fakescene::menu: eng::Application::Quit(); break;
    case Fakescene::store:
      // The store falls back to the menu, so one more press quits. Gameplay leaves the screen
      // value alone, so a further press reaches the pause handler again.
      if (UI_Manager* ui = uimanager.Get()) ui->Menubackbutton();
      fakescene = Fakescene::menu;
      break;
    case Fakescene::gameplay:
      if (UI_Manager* ui = uimanager.Get()) ui->Pausebackbutton();
      break;
  }
}

void GameManager::PlayGame() {
  // Loaded assets are procedural and shared; nothing is released between runs.
  gamecontroller = GameController::play;
  runStarted = true;
  CrabMovement* rider = GetPlayer();
  // From here the camera follows by being the bike's child; EndGame detaches it.
  if (rider && maincamera) maincamera->SetParent(&rider->Owner(), true);
  if (UI_Manager* ui = uimanager.Get()) ui->StartUI();
  if (rider) rider->StartRun();
  if (AudioSFX* sfx = AudioSFX::Instance()) {
    sfx->PlayGameplayMusic();
    sfx->Playcityfx();
  }
  fakescene = Fakescene::gameplay;
}

void GameManager::EndGame() {
  if (maincamera) {
    maincamera->SetParent(nullptr, true);  // it stays where the crash happened
  }
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayLoseFX();
  if (maincamera) maincamera->SetActive(false);
  if (deathcam) deathcam->SetActive(true);
}

// Undoes only the camera swap of EndGame: the main camera is not attached to the rider again,
// which is left to PlayGame.
void GameManager::PreGame() {
  if (maincamera) maincamera->SetActive(true);
  if (deathcam) deathcam->SetActive(false);
}

void GameManager::PauseGame() {
  gamecontroller = GameController::pause;
  // The run state is also pause before a run starts, so this separate flag is what tells the
  // countdown that the player has paused.
  paused = true;
  if (AudioSFX* sfx = AudioSFX::Instance()) {
    sfx->StopPlayMusic();
    sfx->StopCity();
  }
}

void GameManager::UnPauseGame() {
  paused = false;
  // Before the start there is no run to go on with: the countdown counts on. A crashed run
  // never rides again: its crash plays out (until the results take over, which leave the
  // run state at pause).
  if (!runStarted) return;
  // PauseGame overwrote the run state, so a crash still playing out gets `end` back. Paused 1 s
  // after the crash and resumed, Crashed is true and HandedOver false: the state becomes `end` and
  // the music stays off.
  if (const CrabMovement* rider = GetPlayer(); rider && rider->Crashed()) {
    if (!rider->HandedOver()) gamecontroller = GameController::end;
    return;
  }
  gamecontroller = GameController::play;
  if (AudioSFX* sfx = AudioSFX::Instance()) {
    sfx->PlayGameplayMusic();
    sfx->Playcityfx();
  }
}

void GameManager::ResetGame() {
  GetEngine().LoadScene(GetEngine().ActiveSceneIndex());
  if (AudioSFX* sfx = AudioSFX::Instance()) {
    sfx->StopPlayMusic();
    sfx->StopCity();
  }
}

void GameManager::SetGameController(GameController state) { gamecontroller = state; }
void GameManager::SetFakeSceneStore() { fakescene = Fakescene::store; }
void GameManager::SetFakeSceneMenu() { fakescene = Fakescene::menu; }

CrabMovement* GameManager::GetPlayer() const { return player.Get(); }
UI_Manager* GameManager::UiManager() const { return uimanager.Get(); }
void GameManager::SetPlayerComponent(CrabMovement* rider) { player = rider; }
