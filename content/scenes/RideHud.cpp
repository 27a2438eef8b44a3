// The ride's widgets on the screen canvas: the pause control and the pause panel.
#include "content/scenes/GamePlayParts.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"
#include "game/sound/AudioSFX.h"

namespace content {
namespace {

using namespace content::palette;

void Click() {
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayClickButton();
}

}  // namespace

void BuildRideHud(eng::Engine& engine, GamePlayRefs& refs) {
  eng::SceneObject& ride = ui::MakeGroup(*refs.hud, "Gameplay");
  refs.rideHud = &ride;
  GamePlayRefs* r = &refs;

  auto& pause = ui::MakeButton(ride, "Pausebackbutton", {}, {1.0f, 0.0f}, {-70, 60}, {90, 90}, kSlate);
  ui::MakeLabel(pause.Owner(), "PauseSign", {}, 48, kInk, "II");
  pause.onClick.Add([r] {
    Click();
    r->uiManager->Pausebackbutton();
  });

  eng::SceneObject& panel =
      ui::MakePanel(*refs.hud, "PausePanel", {0.5f, 0.5f}, {0, 0}, {4000, 4000}, kScrim);
  refs.pausePanel = &panel;
  eng::SceneObject& box = ui::MakePanel(panel, "PauseBox", {0.5f, 0.5f}, {0, 0}, {520, 380}, kNight);
  auto& resume = ui::MakeButton(box, "UnPauseGame", "TXT_Play", {0.5f, 0.0f}, {0, 110}, {340, 90},
                                kAmber);
  resume.onClick.Add([r] {
    Click();
    r->pausePanel->SetActive(false);
    r->gameManager->UnPauseGame();
    r->uiManager->Unpause();
  });
  auto& menu = ui::MakeButton(box, "Menu", "TXT_Menu", {0.5f, 0.0f}, {0, 250}, {340, 80}, kTeal);
  menu.onClick.Add([r] {
    Click();
    r->uiManager->Menu();
  });
  panel.SetActive(false);
  ride.SetActive(false);
  (void)engine;
}

}  // namespace content
