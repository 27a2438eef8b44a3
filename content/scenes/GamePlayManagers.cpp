// The game scene's managers: the flow, the cameras, the sound, and their wiring.
#include "content/glue/InterstitialAtGameEnd.h"
#include "content/glue/SceneEvents.h"
#include "content/scenes/GamePlayParts.h"
#include "content/sound/SoundBank.h"
#include "engine/core/Application.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/FPSDisplay.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"
#include "game/sound/AudioController.h"
#include "game/sound/AudioSFX.h"
#include "game/sound/OpenAudioController.h"
#include "services/ads/AdMediationManager.h"

namespace content {
namespace {

// The test-ad network's app keys of this game, one per phone platform.
constexpr const char* kAndroidAdKey = "zx-android-5f3a91c2";
constexpr const char* kIosAdKey = "zx-ios-c27e4b08";

}  // namespace

void BuildManagers(eng::Engine& engine, GamePlayRefs& refs) {
  eng::SceneObject& flow = engine.CreateObject("GameManager");
  refs.gameManager = &flow.AddComponent<GameManager>();

  // Development builds show the frame rate in the corner.
  if (eng::Application::IsDebugBuild()) engine.CreateObject("FPSDisplay").AddComponent<FPSDisplay>();

  eng::SceneObject& camera = engine.CreateObject("MainCamera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetPosition({0.0f, 4.0f, -9.0f});
  camera.GetTransform().SetRotation(eng::EulerDegrees({12.0f, 0.0f, 0.0f}));
  eng::SceneObject& deathcam = engine.CreateObject("DeathCam");
  deathcam.SetActive(false);
  refs.gameManager->maincamera = &camera;
  refs.gameManager->deathcam = &deathcam;

  auto& opener = engine.CreateObject("OpenAudioController").AddComponent<OpenAudioController>();
  opener.controller = eng::Prefab{"AudioController", [](eng::SceneObject& root) {
                                    root.AddComponent<AudioController>(
                                        [](eng::AudioLibrary& library) {
                                          SoundBank::LoadInto(library);
                                        });
                                  }};

  BuildReminders(engine);
  // The ad wrapper: the first one lives on across scene loads, later ones remove themselves.
  using Vantorel::Ads::AdMediationManager;
  auto& ads = engine.CreateObject("AdMediationManager").AddComponent<AdMediationManager>();
  ads.androidKey = kAndroidAdKey;
  ads.iosKey = kIosAdKey;
  ads.logMessages = true;

  eng::SceneObject& sound = engine.CreateObject("AudioSFX");
  sound.AddComponent<AudioSFX>();
  // The menu has its music; a run brings its own (one music plays at a time). A play-again
  // start goes straight into a run.
  sound.AddComponent<OnFirstFrameEvent>().callbacks.push_back([] {
    if (!SaveLoadMotoWexlo::GetPlayagain()) {
      if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayMainMusic();
    }
  });
}

void WireManagers(GamePlayRefs& refs) {
  // The results' interstitial waits while the pause panel is open.
  refs.interstitialAtGameEnd->covers.push_back(refs.pausePanel);
  UI_Manager& ui = *refs.uiManager;
  ui.left = refs.steerLeft;
  ui.right = refs.steerRight;
  ui.pausegamecontainer = refs.pausePanel;
  ui.shopbg = refs.garageBackdrop;
  ui.maincomponets = refs.mainMenu;
  ui.interfacecam = refs.menuCamera;
  ui.interfaceshop = refs.garage;
}

}  // namespace content
