#pragma once
// The HUD of the game scene and the keeper of the score. In a run it writes the score
// (distance plus banked bonus points), the combo panel in which bonuses of quick succession
// add up, the speed in "km/h" and a speed bar like a rev counter over three bands, and sets
// the engine sound's pitch. It pays the top-speed bonus, forwards the on-screen buttons to
// the rider, switches the control mode and remembers it, and serves the pause panel, the
// garage's back action and the return to the menu.
//
// Labels are rewritten in place: nothing here allocates in a ride frame.

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/run/RideTypes.h"

namespace eng {
class Animator;
class Bar;
class Button;
class Image;
class Label;
class SceneObject;
}  // namespace eng
class CrabMovement;
class FxManager;
class GameManager;
class MotorSound;

class UI_Manager : public eng::Component {
 public:
  static constexpr float kComboSeconds = 2.0f;

  // The top-speed bonus is armed. Process-wide: it outlives scene reloads.
  static inline bool once = true;

  float scoretotal = 0.0f;                  // the rider's distance, copied every play frame
  float scorebonus = 0.0f;                  // bonus points banked up to the last closed combo
  eng::Ref<eng::Label> score;               // scene data: the results read the final score here
  bool endUpdateScore = true;               // the score label may be written
  eng::Ref<eng::SceneObject> combo;         // scene data: the combo panel ("NewCombo", "Finish")
  eng::Ref<eng::Label> multiplierlabel;     // scene data: "+" and the open combo's points
  eng::Ref<eng::Label> combodefine;         // scene data: the name of the latest bonus
  eng::Ref<eng::SceneObject> left, right;   // scene data: steering buttons (touch mode only)
  eng::Ref<eng::Bar> slideaway;             // scene data: the speed bar
  eng::Ref<eng::Label> speedlabel;          // scene data
  eng::Ref<MotorSound> motosfx;             // the rider's engine loop, set by StartUI
  std::int32_t maxspeedbonus = 75;          // speed from which the top-speed bonus is paid
  eng::Ref<eng::Button> gameplaycontainer;  // scene data: the run's control area
  eng::Ref<eng::SceneObject> pausegamecontainer;  // scene data: the pause panel
  // Scene data: the garage background, the main menu, the menu's camera, the garage.
  eng::Ref<eng::SceneObject> shopbg, maincomponets, interfacecam, interfaceshop;
  eng::Ref<eng::Animator> shopanim;  // scene data: the garage's controller (state "Close")
  std::int32_t acumulatebonus = 0;   // points of the open combo
  std::int32_t auxbonus = 0;         // all bonus points of the run so far

  // How many bonuses of each kind the run has paid (read by the state dump and the autopilot).
  struct BonusTally {
    std::int32_t nearMisses = 0;  // "Overtake"
    std::int32_t wheelies = 0;    // "Tilt"
    std::int32_t topSpeeds = 0;   // "Top Speed"
    std::int32_t others = 0;
  };
  BonusTally tally;

  UI_Manager();
  void OnFirstFrame() override;
  // Score and top-speed bonus, every play frame.
  void OnFrame() override;
  void OnAppPaused(bool paused) override;

  // Binds the HUD to the run's rider and applies its control mode.
  void StartUI();
  // Pays a bonus into the open combo, which closes 2 s after its last bonus.
  void SetExtrapoints(std::int32_t _bonus, std::string_view _combodefine);
  void ResetMultiplier();
  void SetEndUpdate(bool _canupdate);
  std::int32_t GetScoreTotal() const;
  std::int32_t GetScoreBonus() const;
  // Speed label, speed bar and engine pitch.
  void SpeedUI(float _speed, float _speedmax);

  void ButtonLeft();
  void ButtonRight();
  void ButtonUnpressed();
  void ButtonNitro(bool _shift);
  void ButtonBreak(bool _break);

  void ChangeControl();
  void ChangeControl(ControlMode control);
  void ControlTouch();
  void ControlAcell();
  void Pausebackbutton();
  void PauseFXS();
  void Unpause();
  // The pause panel's resume control: the panel closes and the game goes on (the run, or the
  // countdown before it) unless the rider has crashed meanwhile; then the crash plays out
  // (or the results stay) without the engine.
  void Resume();
  void Menubackbutton();
  void Menu();

  CrabMovement* PlayerComponent() const;
  // The engine pitch for a speed (the bands of the speed bar).
  static float EnginePitch(float speed, float speedmax);

 private:
  void ApplyTouch();
  void ApplyTilt();
  void WriteScore();
  // Whether a rider is bound and has not crashed.
  bool RiderRuns() const;

  eng::Ref<CrabMovement> playercomponent;
  eng::Ref<GameManager> gamemanager;
  eng::Ref<FxManager> fxman;
  eng::Ref<eng::Image> _speedIndicator;
};
