#pragma once
// Decides at every start of the game scene whether to open the main menu or to go straight
// back into a run, because the player chose to play again on the last results.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Preferences;
class SceneObject;
}  // namespace eng
class ShopManager;
class UI_Manager;

class PlayagainController : public eng::Component {
 public:
  // Scene data.
  eng::Ref<eng::SceneObject> motocontainers, cidades;  // shown when created
  eng::Ref<eng::SceneObject> interfaceshop;  // shown while the play-again start prepares the bike
  eng::Ref<eng::SceneObject> maincamera;     // shown on a play-again start
  eng::Ref<eng::SceneObject> maincontainer;  // the main menu, hidden on a play-again start
  eng::Ref<eng::SceneObject> gameplaycontainer;  // the run's interface, shown on one
  eng::Ref<ShopManager> shopman;                 // found on a play-again start
  eng::Ref<UI_Manager> uimanager;                // found on a play-again start

  void OnCreated() override;
  void OnFirstFrame() override;

  // The flag only carries "play again" to the next start of the game scene in the same run
  // of the program. One found when the program starts was left by a game that quit or was
  // killed right after the choice, and would skip the menu: it is removed (and logged).
  static void ForgetFlagOfAnEarlierRun(eng::Preferences& store);

 private:
  // The camera and the run's interface on, the menu off.
  void ShowRideScreen();
};
