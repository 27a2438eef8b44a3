/*
 * Opens the game scene either on the menu or directly in a run, depending on the stored play-again
 * flag. The flag is read twice: on creation, to show the right screen for the first drawn frame,
 * and on the first frame, to prepare the bike, the music and the HUD. The second read also
 * consumes the flag.
 */
#include "game/run/PlayagainController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/MotoConstants.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/garage/ShopManager.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"
#include "game/sound/AudioSFX.h"

void PlayagainController::OnCreated() {
  if (motocontainers) motocontainers->SetActive(true);
  if (cidades) cidades->SetActive(true);
  // The scene's first frame is drawn before its first-frame hooks run: a play-again start
  // shows the ride's screen from it, never the menu.
  if (SaveLoadMotoWexlo::GetPlayagain()) ShowRideScreen();
}

void PlayagainController::ShowRideScreen() {
  if (maincamera) maincamera->SetActive(true);
  if (maincontainer) maincontainer->SetActive(false);
  if (gameplaycontainer) gameplaycontainer->SetActive(true);
}

void PlayagainController::OnFirstFrame() {
  if (!SaveLoadMotoWexlo::GetPlayagain()) {
    // The screen state is static and survives a scene reload, so both branches set it explicitly.
    GameManager::fakescene = Fakescene::menu;
    return;
  }
  eng::Engine& engine = GetEngine();
  if (interfaceshop) interfaceshop->SetActive(true);
  shopman = engine.FindComponent<ShopManager>();
  GameManager::fakescene = Fakescene::gameplay;
  // Deleted only now because OnCreated and the check above both need it. From here on the next
  // scene start opens the menu, unless the player chooses to play again once more.
  eng::Preferences::Current().DeleteKey(MotoConstants::QB_playagain);
  ShowRideScreen();
  if (ShopManager* shop = shopman.Get()) {
    shop->SelectMoto(SaveLoadMotoWexlo::GetActualMoto());
    shop->ActiveMoto();
  }
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->StopMainMusic();
  uimanager = engine.FindComponent<UI_Manager>();
  // StartUI binds to whichever rider GameManager returns at that moment, so it comes after the
  // chosen bike has been selected and activated.
  if (UI_Manager* hud = uimanager.Get()) hud->StartUI();
  if (interfaceshop) interfaceshop->SetActive(false);
}

// Meant for program start only: called between two scene loads, it would throw away a choice the
// player has just made.
void PlayagainController::ForgetFlagOfAnEarlierRun(eng::Preferences& store) {
  if (!store.HasKey(MotoConstants::QB_playagain)) return;
  store.DeleteKey(MotoConstants::QB_playagain);
  eng::Log::Info(
      "A play-again choice left by an earlier run of the game is ignored: the menu "
      "opens");
}
