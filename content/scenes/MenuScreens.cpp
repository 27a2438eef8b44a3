// The screen canvas with the menu and the settings panel.
#include <string>

#include "content/scenes/GamePlayParts.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiSounds.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "game/run/ControlComands.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"
#include "game/sound/CheckAudio.h"
#include "game/sound/SoundSwitches.h"

namespace content {
namespace {

using namespace content::palette;

// Shows a switch as the stored setting says (0 is on) when its panel first opens.
class StoredSwitch : public eng::Component {
 public:
  std::string key;
  eng::Ref<eng::Switch> toggle;
  void OnFirstFrame() override {
    if (eng::Switch* s = toggle.Get()) {
      s->SetIsOnWithoutNotify(eng::Preferences::Current().GetInt(key) == 0);
    }
  }
};

}  // namespace

void BuildHud(eng::Engine& engine, GamePlayRefs& refs) {
  eng::SceneObject& hud = ui::MakeCanvas(engine, "HUD");
  refs.hud = &hud;
  refs.uiManager = &hud.AddComponent<UI_Manager>();
  // Applied when the scene starts, so that a switched-off music stays off in the menu.
  refs.checkAudio = &hud.AddComponent<CheckAudio>();
  refs.controlComands = &hud.AddComponent<ControlComands>();
  refs.menuCamera = &engine.CreateObject("MenuCamera");
}

void BuildMenu(eng::Engine& engine, GamePlayRefs& refs) {
  eng::SceneObject& menu = ui::MakeGroup(*refs.hud, "MainMenu");
  refs.mainMenu = &menu;
  ui::MakeLabelAt(menu, "Title", {}, {0.5f, 0.22f}, {0, 0}, {1000, 150}, 120, kAmber, "ZEPHYRAX");

  // Play opens the garage, where the equipped bike starts the run.
  GamePlayRefs* r = &refs;
  auto& play = ui::MakeButton(menu, "SetFakeSceneStore", "TXT_Play", {0.5f, 0.55f}, {0, 0},
                              {360, 90}, kAmber);
  play.onClick.Add([r] {
    sound::Primary();
    r->mainMenu->SetActive(false);
    r->menuCamera->SetActive(false);
    r->garageBackdrop->SetActive(true);
    r->garage->SetActive(true);
    r->gameManager->SetFakeSceneStore();
  });
  auto& settings = ui::MakeButton(menu, "OpenSettings", "TXT_Settings", {0.5f, 0.72f}, {0, 0},
                                  {360, 70}, kSlate);
  settings.onClick.Add([r] {
    sound::Secondary();
    r->settings->SetActive(true);
  });
}

void BuildSettings(eng::Engine& engine, GamePlayRefs& refs) {
  eng::SceneObject& scrim =
      ui::MakePanel(*refs.hud, "Settings", {0.5f, 0.5f}, {0, 0}, {4000, 4000}, kScrim);
  refs.settings = &scrim;
  eng::SceneObject& panel =
      ui::MakePanel(scrim, "SettingsPanel", {0.5f, 0.5f}, {0, 0}, {720, 640}, kNight);
  ui::MakeLabelAt(panel, "TXT_Settings", "TXT_Settings", {0.5f, 0.0f}, {0, 60}, {600, 70}, 48, kAmber);

  CheckAudio* audio = refs.checkAudio;
  auto addSwitch = [&](const char* name, const char* caption, const char* key, float y,
                       void (CheckAudio::*click)()) {
    ui::MakeLabelAt(panel, caption, caption, {0.0f, 0.0f}, {60, y}, {300, 60}, 36, kInk);
    auto& toggle = ui::MakeSwitch(panel, name, {}, {1.0f, 0.0f}, {-60, y}, {150, 60});
    toggle.onChanged.Add([audio, click](bool) {
      sound::Secondary();
      (audio->*click)();
    });
    auto& stored = toggle.Owner().AddComponent<StoredSwitch>();
    stored.key = key;
    stored.toggle = &toggle;
    return toggle.onGraphic.Get();
  };
  audio->togglemusic.push_back(addSwitch("ClickMusic", "TXT_Music",
                                         SoundSwitches::MusicVolume.data(), 160, &CheckAudio::ClickMusic));
  audio->togglesfx.push_back(addSwitch("ClickSFX", "TXT_Sound", SoundSwitches::EffectsVolume.data(),
                                       250, &CheckAudio::ClickSFX));

  // The control mode: each option shows a marker while chosen.
  ui::MakeLabelAt(panel, "TXT_Input", "TXT_Input", {0.0f, 0.0f}, {60, 320}, {300, 60}, 36, kInk);
  GamePlayRefs* r = &refs;
  ControlComands* modes = refs.controlComands;
  auto addMode = [&](const char* name, const char* caption, float x) {
    auto& button = ui::MakeButton(panel, name, caption, {0.0f, 0.0f}, {x, 390}, {220, 70}, kSlate);
    eng::SceneObject& marker = engine.CreateObject(std::string(name) + "Chosen", &button.Owner());
    marker.AddComponent<eng::UiRect>().Place({0.5f, 1.0f}, {0.5f, 0.0f}, {0, 4}, {200, 8});
    marker.AddComponent<eng::Image>().colour = kAmber;
    return std::pair<eng::Button*, eng::SceneObject*>{&button, &marker};
  };
  auto [touch, touchMarker] = addMode("ControlTouch", "TXT_OnScreen", 120);
  auto [tilt, tiltMarker] = addMode("ControlAcell", "TXT_Gyro", 380);
  modes->buttonstouch.push_back(touchMarker);
  modes->buttonsacell.push_back(tiltMarker);
  eng::SceneObject* touchShown = touchMarker;
  eng::SceneObject* tiltShown = tiltMarker;
  touch->onClick.Add([r, modes, touchShown] {
    sound::Secondary();
    modes->ControlTouch();
    touchShown->SetActive(true);
    r->uiManager->ControlTouch();
  });
  tilt->onClick.Add([r, modes, tiltShown] {
    sound::Secondary();
    modes->ControlAcell();
    tiltShown->SetActive(true);
    r->uiManager->ControlAcell();
  });

  auto& close = ui::MakeButton(panel, "CloseSettings", "TXT_Back", {0.5f, 1.0f}, {0, -40}, {260, 70},
                               kTeal);
  close.onClick.Add([r] {
    sound::Secondary();
    r->settings->SetActive(false);
  });
  // The back key closes the panel, rather than leaving the game from the menu beneath.
  ui::AsPopup(scrim, close);
  scrim.SetActive(false);
}

}  // namespace content
