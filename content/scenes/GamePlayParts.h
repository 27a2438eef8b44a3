#pragma once
// The parts of the game scene, built one step each, and the references that join them.

#include <array>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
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

struct GamePlayRefs {
  GameManager* gameManager = nullptr;
  UI_Manager* uiManager = nullptr;
  CheckAudio* checkAudio = nullptr;
  ControlComands* controlComands = nullptr;
  eng::SceneObject* hud = nullptr;           // the screen canvas
  eng::SceneObject* mainMenu = nullptr;      // the menu's widgets
  eng::SceneObject* menuCamera = nullptr;    // the menu's camera object
  eng::SceneObject* settings = nullptr;      // the settings panel
  eng::SceneObject* garage = nullptr;        // the garage's widgets
  eng::SceneObject* garageBackdrop = nullptr;
  eng::SceneObject* rideHud = nullptr;       // the ride's widgets
  eng::SceneObject* pausePanel = nullptr;
  eng::SceneObject* steerLeft = nullptr;
  eng::SceneObject* steerRight = nullptr;
  // The ride.
  eng::SceneObject* countdown = nullptr;     // the pre-run countdown
  ResultManager* resultManager = nullptr;
  InterstitialAtGameEnd* interstitialAtGameEnd = nullptr;
  FxManager* fxManager = nullptr;
  ShopManager* shopManager = nullptr;
  eng::SceneObject* bikes = nullptr;         // the bikes' container
  std::array<CrabMovement*, 4> riders{};     // by bike index
  // The garage.
  ShopChooseMoto* shopChooseMoto = nullptr;
  Tutorial* tutorial = nullptr;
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
// The garage's links to the ride: the countdown its tutorial starts, the bikes it paints.
void WireGarage(GamePlayRefs& refs);

}  // namespace content
