#pragma once
// The parts of the game scene, built one step each, and the references that join them.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Switch.h"

class CheckAudio;
class ControlComands;
class CrabMovement;
class FxManager;
class GameManager;
class ResultManager;
class ShopChooseMoto;
class ShopManager;
class Tutorial;
class UI_Manager;

namespace content {

class InterstitialAtGameEnd;

// Each build of the scene fills this afresh, step by step over the frames of a background
// load; a later build (or a dropped one) may have replaced or freed what an earlier one put
// here, so each field reads as none once its object is gone. Controls take the objects they
// act on from here while their own build is under way, never later.
struct GamePlayRefs {
  eng::Ref<GameManager> gameManager;
  eng::Ref<UI_Manager> uiManager;
  eng::Ref<CheckAudio> checkAudio;
  eng::Ref<ControlComands> controlComands;
  eng::Ref<eng::SceneObject> hud;         // the screen canvas
  eng::Ref<eng::SceneObject> mainMenu;    // the menu's widgets
  eng::Ref<eng::SceneObject> menuCamera;  // the menu's camera object
  eng::Ref<eng::SceneObject> settings;    // the settings panel
  eng::Ref<eng::SceneObject> garage;      // the garage's widgets
  eng::Ref<eng::SceneObject> garageBackdrop;
  eng::Ref<eng::SceneObject> rideHud;  // the ride's widgets
  eng::Ref<eng::SceneObject> pausePanel;
  eng::Ref<eng::SceneObject> steerLeft;
  eng::Ref<eng::SceneObject> steerRight;
  // The ride.
  eng::Ref<eng::SceneObject> countdown;  // the pre-run countdown
  eng::Ref<ResultManager> resultManager;
  eng::Ref<InterstitialAtGameEnd> interstitialAtGameEnd;
  eng::Ref<FxManager> fxManager;
  eng::Ref<ShopManager> shopManager;
  eng::Ref<eng::SceneObject> bikes;                // the bikes' container
  std::array<eng::Ref<CrabMovement>, 4> riders{};  // by bike index
  // The garage.
  eng::Ref<ShopChooseMoto> shopChooseMoto;
  eng::Ref<Tutorial> tutorial;
};

// The music or the effects switch with its caption, its top left at `at` in `panel`: the
// settings and the pause panel each have one of both.
enum class AudioSwitch { Music, SFX };
eng::Switch& MakeAudioSwitch(GamePlayRefs& refs, eng::SceneObject& panel, AudioSwitch which,
                             glm::vec2 at);

void BuildManagers(eng::Engine& engine, GamePlayRefs& refs);
// The reminders' manager, with their title and texts.
void BuildReminders(eng::Engine& engine);
void BuildHud(eng::Engine& engine, GamePlayRefs& refs);
void BuildMenu(eng::Engine& engine, GamePlayRefs& refs);
void BuildSettings(eng::Engine& engine, GamePlayRefs& refs);
void BuildGarage(eng::Engine& engine, GamePlayRefs& refs);
void BuildRideHud(eng::Engine& engine, GamePlayRefs& refs);
void BuildResults(eng::Engine& engine, GamePlayRefs& refs);
// The bikes, their holder, the ride effects, the crash camera and the play-again start.
void BuildRide(eng::Engine& engine, GamePlayRefs& refs);
// Points the managers at the objects of the other steps.
void WireManagers(GamePlayRefs& refs);
// The garage's links to the ride: the countdown its tutorial starts, the bikes it paints, and
// its start control.
void WireGarage(GamePlayRefs& refs);

}  // namespace content
