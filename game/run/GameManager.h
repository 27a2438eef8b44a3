#pragma once
// The flow of the game scene: starts a run, pauses and resumes it, swaps to the crash
// camera and back, reloads the scene, and maps the back key to the current screen (a press
// that an open popup has taken never reaches it). On its first frame it seeds the saved
// progress of a first launch.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/run/GameStates.h"

namespace eng {
class SceneObject;
}
class CrabMovement;
class UI_Manager;

class GameManager : public eng::Component {
 public:
  // The run state and the screen: process-wide, they outlive scene reloads.
  static inline GameController gamecontroller = GameController::pause;
  static inline Fakescene fakescene = Fakescene::menu;

  // Scene data.
  eng::Ref<eng::SceneObject> maincamera;  // the follow camera
  eng::Ref<eng::SceneObject> deathcam;    // the crash camera

  GameManager();

  void PlayGame();
  void EndGame();
  void PreGame();
  void PauseGame();
  // Lifts the player's pause. Only a started run that has not crashed rides on (run state
  // `play`, its sounds); before the start the countdown counts on, after a crash the crash
  // plays out.
  void UnPauseGame();
  void ResetGame();
  void SetGameController(GameController state);
  void SetFakeSceneStore();
  void SetFakeSceneMenu();
  // The player has paused (PauseGame, until UnPauseGame): the ride, or the countdown before
  // it, holds.
  bool Paused() const { return paused; }
  // PlayGame has started this scene's run.
  bool RunStarted() const { return runStarted; }
  // The rider, or nullptr when none is set or it has been destroyed.
  CrabMovement* GetPlayer() const;
  void SetPlayerComponent(CrabMovement* rider);
  UI_Manager* UiManager() const;

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  eng::Ref<CrabMovement> player;
  eng::Ref<UI_Manager> uimanager;
  bool paused = false;
  bool runStarted = false;
};
