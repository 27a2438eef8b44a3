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

// Shows a switch as the stored setting says (0 is on) whenever its panel opens: the settings
// and the pause panel each have one of every switch.
class StoredSwitch : public eng::Component {
 public:
  std::string key;
  eng::Ref<eng::Switch> toggle;
  void OnEnabled() override {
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
  ui::MakeLabelAt(menu, "Title",
                  {.text = "ZEPHYRAX",
                   .anchor = {0.5f, 0.25f},
                   .size = {1000, 150},
                   .fontSize = 120,
                   .colour = kAmber});

  // Play opens the garage, where the equipped bike starts the run; the garage, built after
  // the menu, binds it (GarageBindings.cpp), and the settings panel its control beneath.
  ui::MakeButton(
      menu, "SetFakeSceneStore",
      {.rowId = "TXT_Play", .anchor = {0.5f, 0.56f}, .size = {400, 120}, .colour = kAmber});
  // Right under PLAY on every screen: on a taller one the pair keeps together.
  ui::MakeButton(menu, "OpenSettings",
                 {.rowId = "TXT_Settings",
                  .anchor = {0.5f, 0.56f},
                  .offset = {0, 158},
                  .size = {400, ui::kThumb}});
  (void)engine;
}

eng::Switch& MakeAudioSwitch(GamePlayRefs& refs, eng::SceneObject& panel, AudioSwitch which,
                             glm::vec2 at) {
  const bool music = which == AudioSwitch::Music;
  const char* caption = music ? "TXT_Music" : "TXT_Sound";
  ui::MakeLabelAt(panel, caption,
                  {.rowId = caption,
                   .anchor = {0.0f, 0.0f},
                   .offset = at + glm::vec2(0, 8),
                   .size = {180, 80},
                   .fontSize = 40,
                   .alignment = eng::TextAlign::MiddleLeft});
  auto& toggle = ui::MakeSwitch(
      panel, music ? "ClickMusic" : "ClickSFX",
      {.anchor = {0.0f, 0.0f}, .offset = at + glm::vec2(190, 0), .size = {160, ui::kThumb}});
  CheckAudio* audio = refs.checkAudio.Get();
  void (CheckAudio::*click)() = music ? &CheckAudio::ClickMusic : &CheckAudio::ClickSFX;
  toggle.onChanged.Add([audio, click](bool) {
    sound::Secondary();
    (audio->*click)();
  });
  auto& stored = toggle.Owner().AddComponent<StoredSwitch>();
  stored.key = music ? SoundSwitches::MusicVolume : SoundSwitches::EffectsVolume;
  stored.toggle = &toggle;
  (music ? audio->togglemusic : audio->togglesfx).push_back(toggle.onGraphic.Get());
  return toggle;
}

void BuildSettings(eng::Engine& engine, GamePlayRefs& refs) {
  // The sound switches on the left, the control mode on the right, back beneath.
  const ui::Dialog dialog = ui::MakeDialog(*refs.hud, "Settings", {.size = {1040, 640}});
  refs.settings = dialog.root;
  eng::SceneObject& panel = *dialog.box;
  ui::MakeLabelAt(panel, "TXT_Settings",
                  {.rowId = "TXT_Settings",
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 40},
                   .size = {600, 80},
                   .fontSize = 60,
                   .colour = kAmber});
  MakeAudioSwitch(refs, panel, AudioSwitch::Music, {80, 190});
  MakeAudioSwitch(refs, panel, AudioSwitch::SFX, {80, 330});

  // The control mode: each option shows a marker while chosen.
  ui::MakeLabelAt(panel, "TXT_Input",
                  {.rowId = "TXT_Input",
                   .anchor = {0.0f, 0.0f},
                   .offset = {600, 180},
                   .size = {380, 56},
                   .fontSize = 36});
  ControlComands* modes = refs.controlComands.Get();
  auto addMode = [&](const char* name, const char* caption, float y) {
    auto& button = ui::MakeButton(
        panel, name,
        {.rowId = caption, .anchor = {0.0f, 0.0f}, .offset = {600, y}, .size = {380, ui::kThumb}});
    eng::SceneObject& marker = engine.CreateObject(std::string(name) + "Chosen", &button.Owner());
    marker.AddComponent<eng::UiRect>().Place(
        {.anchor = {0.0f, 0.5f}, .position = {10, 0}, .size = {14, 60}});
    marker.AddComponent<eng::Image>().colour = kAmber;
    return std::pair<eng::Button*, eng::SceneObject*>{&button, &marker};
  };
  auto [touch, touchMarker] = addMode("ControlTouch", "TXT_OnScreen", 244);
  auto [tilt, tiltMarker] = addMode("ControlAcell", "TXT_Gyro", 360);
  modes->buttonstouch.push_back(touchMarker);
  modes->buttonsacell.push_back(tiltMarker);
  eng::SceneObject* touchShown = touchMarker;
  eng::SceneObject* tiltShown = tiltMarker;
  const eng::Ref<UI_Manager> flow = refs.uiManager;
  touch->onClick.Add([flow, modes, touchShown] {
    sound::Secondary();
    modes->ControlTouch();
    touchShown->SetActive(true);
    if (UI_Manager* ui = flow.Get()) ui->ControlTouch();
  });
  tilt->onClick.Add([flow, modes, tiltShown] {
    sound::Secondary();
    modes->ControlAcell();
    tiltShown->SetActive(true);
    if (UI_Manager* ui = flow.Get()) ui->ControlAcell();
  });

  auto& close = ui::MakeButton(panel, "CloseSettings",
                               {.rowId = "TXT_Back",
                                .anchor = {0.5f, 1.0f},
                                .offset = {0, -36},
                                .size = {320, ui::kThumb + 8},
                                .colour = kTeal});
  eng::SceneObject* shown = dialog.root;
  close.onClick.Add([shown] {
    sound::Secondary();
    shown->SetActive(false);
  });
  // The menu's settings control opens the panel.
  eng::SceneObject* open = refs.mainMenu ? refs.mainMenu->FindDescendant("OpenSettings") : nullptr;
  if (auto* button = open ? open->GetComponent<eng::Button>() : nullptr) {
    const eng::Ref<eng::SceneObject> panelShown = dialog.root;
    button->onClick.Add([panelShown] {
      sound::Secondary();
      if (eng::SceneObject* opened = panelShown.Get()) opened->SetActive(true);
    });
  }
  // The back key closes the panel, rather than leaving the game from the menu beneath.
  ui::AsPopup(*dialog.root, close);
  dialog.root->SetActive(false);
}

}  // namespace content
