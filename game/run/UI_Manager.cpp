/*
 * Runs the ride's HUD and keeps its score. StartUI binds the current rider and engine sound; from
 * then on each play frame writes distance plus banked bonus to the score label, whose text the
 * results later read. Bonuses collect in an open combo and reach the score only when a delayed
 * ResetMultiplier closes it. The on-screen buttons pass straight to the bound rider, and the pause
 * methods stop or restart the engine sound along with the game flow.
 */
#include "game/run/UI_Manager.h"

#include <charconv>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/run/CrabMovement.h"
#include "game/run/FxManager.h"
#include "game/run/GameManager.h"
#include "game/run/MotorSound.h"
#include "game/run/RideTable.h"
#include "game/sound/AudioSFX.h"
#include "game/sound/SoundSwitches.h"

namespace {

bool Playing() { return GameManager::gamecontroller == GameController::play; }

// The stored setting is inverted: 0 means that effects are on, any other value that they are off.
bool EffectsOn() { return eng::Preferences::Current().GetInt(SoundSwitches::EffectsVolume) == 0; }

eng::Animator* PanelAnimator(const eng::Ref<eng::SceneObject>& panel) {
  eng::SceneObject* object = panel.Get();
  return object ? object->GetComponent<eng::Animator>() : nullptr;
}

// `prefix`, the number in decimal, then `suffix`, into the label without allocating.
void WriteNumber(eng::Label& label, std::string_view prefix, std::int64_t number,
                 std::string_view suffix) {
  // A 64-bit number takes up to 20 characters, so prefix and suffix together must stay within 28.
  // No terminator is written because the label receives a view with an explicit length.
  char text[48];
  char* end = text + sizeof(text);
  char* at = text;
  for (char c : prefix) *at++ = c;
  at = std::to_chars(at, end - suffix.size(), number).ptr;
  for (char c : suffix) *at++ = c;
  label.SetText(std::string_view(text, static_cast<std::size_t>(at - text)));
}

}  // namespace

UI_Manager::UI_Manager() {
  RegisterMethod("ResetMultiplier", &UI_Manager::ResetMultiplier);
  RegisterMethod("StartUI", &UI_Manager::StartUI);
  RegisterMethod("ButtonLeft", &UI_Manager::ButtonLeft);
  RegisterMethod("ButtonRight", &UI_Manager::ButtonRight);
  RegisterMethod("ButtonUnpressed", &UI_Manager::ButtonUnpressed);
  // ChangeControl is overloaded, so a lambda picks the version without an argument. The names
  // registered here are the strings that Invoke and CancelInvoke use, so a renamed entry must be
  // changed there too.
  RegisterMethod("ChangeControl", [this] { ChangeControl(); });
  RegisterMethod("ControlTouch", &UI_Manager::ControlTouch);
  RegisterMethod("ControlAcell", &UI_Manager::ControlAcell);
  RegisterMethod("Pausebackbutton", &UI_Manager::Pausebackbutton);
  RegisterMethod("PauseFXS", &UI_Manager::PauseFXS);
  RegisterMethod("Unpause", &UI_Manager::Unpause);
  RegisterMethod("Resume", &UI_Manager::Resume);
  RegisterMethod("Menubackbutton", &UI_Manager::Menubackbutton);
  RegisterMethod("Menu", &UI_Manager::Menu);
}

void UI_Manager::OnFirstFrame() {
  gamemanager = GetEngine().FindComponent<GameManager>();
  fxman = GetEngine().FindComponent<FxManager>();
  // The column titles do not describe the cells of the combo row: "BRAKING LIMIT" holds the speed
  // that earns the top-speed bonus, and "ACCELERATION" the points it pays.
  maxspeedbonus = ridetable::Integer(ridetable::Row::combo, "BRAKING LIMIT", maxspeedbonus);
  eng::Bar* bar = slideaway.Get();
  // The fill image sits on the bar's own object; without a bar the reference stays empty and
  // SpeedUI skips the fill.
  _speedIndicator = bar ? bar->Owner().GetComponent<eng::Image>() : nullptr;
}

void UI_Manager::OnFrame() {
  if (!Playing()) return;
  CrabMovement* rider = playercomponent.Get();
  if (!rider) return;
  if (rider->speed >= static_cast<float>(maxspeedbonus)) {
    WriteScore();
    // Pays once per climb over the threshold: holding the speed pays nothing more, and dropping
    // below it arms the bonus again.
    if (once) {
      SetExtrapoints(ridetable::Integer(ridetable::Row::combo, "ACCELERATION", 100),
                     ridetable::Text(English::rowIds::TXT_TopSpeed));
      eng::SceneObject* anchor = rider->braketrailfx.Get();
      if (anchor) anchor->SetActive(true);
      if (FxManager* fx = fxman.Get()) fx->FireFX(true, anchor);
      if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayMaxSpeed();
      once = false;
    }
  } else {
    once = true;
    WriteScore();
  }
  // Keeps the last distance, which WriteScore falls back on when the rider is gone.
  scoretotal = rider->distance;
}

void UI_Manager::WriteScore() {
  if (!endUpdateScore) return;
  eng::Label* label = score.Get();
  CrabMovement* rider = playercomponent.Get();
  if (!label) return;
  const float distance = rider ? rider->distance : scoretotal;
  // The sum is cut, not its parts: distance 120.7 with 40 banked points shows 160.
  label->SetNumber(static_cast<std::int64_t>(distance + scorebonus));
}

void UI_Manager::OnAppPaused(bool paused) {
  // In a run the game stands still while it is in the background.
  if (GameManager::fakescene != Fakescene::gameplay) return;
  GetEngine().SetTimeScale(paused ? 0.0f : 1.0f);
}

void UI_Manager::StartUI() {
  GameManager* flow = gamemanager.Get();
  // PlayagainController calls this from its own first-frame hook, when OnFirstFrame here may not
  // have filled gamemanager yet, so the flow object is looked up on the spot.
  if (!flow) flow = GetEngine().FindComponent<GameManager>();
  CrabMovement* rider = flow ? flow->GetPlayer() : nullptr;
  playercomponent = rider;
  motosfx = rider ? rider->motorsound.Get() : nullptr;
  // Needs playercomponent set above, because the mode comes from the rider; with no rider nothing
  // changes.
  ChangeControl();
  if (MotorSound* engine = motosfx.Get(); engine && EffectsOn()) engine->Play();
}

void UI_Manager::SetExtrapoints(std::int32_t _bonus, std::string_view _combodefine) {
  if (!Playing()) return;
  // Drops the pending close, so each new bonus gives the whole combo another 2 seconds.
  CancelInvoke("ResetMultiplier");
  if (eng::SceneObject* panel = combo.Get()) {
    if (!panel->ActiveSelf()) panel->SetActive(true);
  }
  if (eng::Label* name = combodefine.Get()) name->SetText(_combodefine);
  if (eng::Animator* anim = PanelAnimator(combo)) anim->SetTrigger("NewCombo");
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayComboFX();
  // Two counters run side by side: this one is the open combo and returns to 0 when it closes,
  // auxbonus is the run's total and is never lowered. A 40 followed within 2 seconds by a 100
  // shows "+40", then "+140".
  acumulatebonus += _bonus;
  auxbonus += _bonus;
  // The kind of bonus is recognised by its displayed text, so callers must pass the text of the
  // same table row; any other wording is counted under others.
  if (_combodefine == ridetable::Text(English::rowIds::TXT_Fina)) {
    ++tally.nearMisses;
  } else if (_combodefine == ridetable::Text(English::rowIds::TXT_Empinar)) {
    ++tally.wheelies;
  } else if (_combodefine == ridetable::Text(English::rowIds::TXT_TopSpeed)) {
    ++tally.topSpeeds;
  } else {
    ++tally.others;
  }
  if (eng::Label* points = multiplierlabel.Get()) WriteNumber(*points, "+", acumulatebonus, {});
  Invoke("ResetMultiplier", kComboSeconds);
}

void UI_Manager::ResetMultiplier() {
  // Banks by copying the run's total, not by adding the combo, so a repeated call cannot count
  // points twice.
  scorebonus = static_cast<float>(auxbonus);
  if (eng::Animator* anim = PanelAnimator(combo)) anim->SetTrigger("Finish");
  acumulatebonus = 0;
  // Written here as well because the combo can close when no play frame is running, and the score
  // label would otherwise miss the last points.
  WriteScore();
}

void UI_Manager::SetEndUpdate(bool _canupdate) { endUpdateScore = _canupdate; }
std::int32_t UI_Manager::GetScoreTotal() const { return static_cast<std::int32_t>(scoretotal); }
std::int32_t UI_Manager::GetScoreBonus() const { return static_cast<std::int32_t>(scorebonus); }

float UI_Manager::EnginePitch(float speed, float speedmax) {
  // With a maximum of 100 the bands meet at 50 and 75. The pitch climbs to nearly 2 within each
  // band and falls back at its start, like a gear change: 49 gives 1.98, 50 gives 1.67, 75 gives
  // 1.75.
  const float upper = speedmax - speedmax * 0.25f;
  const float lower = speedmax * 0.5f;
  // Tested first, so a maximum of 0 with a speed of 0 or more returns before any division by it.
  if (speed >= speedmax) return 2.0f;
  if (speed >= upper) return 1.0f + speed / speedmax;
  // The middle band rises like the others: 1 plus the speed over the band's upper end.
  if (speed >= lower) return 1.0f + speed / upper;
  return 1.0f + speed / lower;
}

void UI_Manager::SpeedUI(float _speed, float _speedmax) {
  if (eng::Label* label = speedlabel.Get()) {
    // The display shows twice the internal speed, cut to a whole number: 60 reads "120 km/h".
    WriteNumber(*label, {}, static_cast<std::int64_t>(2.0f * _speed), " km/h");
  }
  eng::Bar* bar = slideaway.Get();
  const float upper = _speedmax - _speedmax * 0.25f;
  const float lower = _speedmax * 0.5f;
  // The bar's range follows the pitch bands: at 60 of 100 its maximum is 75. At full speed or
  // above the range is left as it was.
  if (bar && _speed < _speedmax) {
    bar->SetMaxValue(_speed >= upper ? _speedmax : _speed >= lower ? upper : lower);
  }
  if (MotorSound* engine = motosfx.Get()) engine->SetPitch(EnginePitch(_speed, _speedmax));
  if (bar) {
    // The value is set after the range, because the fill below is taken from the bar's normalised
    // value and must match the new band.
    bar->SetValue(_speed);
    if (eng::Image* fill = _speedIndicator.Get()) fill->SetFillAmount(bar->NormalisedValue());
  }
}

void UI_Manager::ButtonLeft() {
  if (CrabMovement* rider = playercomponent.Get()) rider->SetLeftMovement();
}

void UI_Manager::ButtonRight() {
  if (CrabMovement* rider = playercomponent.Get()) rider->SetRightMovement();
}

void UI_Manager::ButtonUnpressed() {
  if (CrabMovement* rider = playercomponent.Get()) rider->SetCenterMovement();
}

void UI_Manager::ButtonNitro(bool _shift) {
  if (CrabMovement* rider = playercomponent.Get()) rider->SetShifting(_shift);
}

void UI_Manager::ButtonBreak(bool _break) {
  if (CrabMovement* rider = playercomponent.Get()) rider->SetBrake(_break);
}

void UI_Manager::ChangeControl() {
  if (CrabMovement* rider = playercomponent.Get()) ChangeControl(rider->controlmode);
}

void UI_Manager::ChangeControl(ControlMode control) {
  // Every mode other than touch is handled as tilt.
  if (control == ControlMode::touch) {
    ApplyTouch();
  } else {
    ApplyTilt();
  }
}

void UI_Manager::ControlTouch() { ApplyTouch(); }
void UI_Manager::ControlAcell() { ApplyTilt(); }

void UI_Manager::ApplyTouch() {
  if (left) left->SetActive(true);
  if (right) right->SetActive(true);
  if (CrabMovement* rider = playercomponent.Get()) rider->SetTouch();
  // The saved number is not the ControlMode value: 0 stands for touch and 1 for tilt, while the
  // enum uses 2 and 1. It is written even when no rider is bound.
  eng::Preferences::Current().SetInt("control", 0);
}

void UI_Manager::ApplyTilt() {
  if (left) left->SetActive(false);
  if (right) right->SetActive(false);
  if (CrabMovement* rider = playercomponent.Get()) rider->SetAceleration();
  eng::Preferences::Current().SetInt("control", 1);
}

void UI_Manager::Pausebackbutton() {
  PauseFXS();
  if (GameManager* flow = gamemanager.Get()) flow->PauseGame();
  if (pausegamecontainer) pausegamecontainer->SetActive(true);
}

void UI_Manager::PauseFXS() {
  if (MotorSound* engine = motosfx.Get()) engine->Stop();
}

bool UI_Manager::RiderRuns() const {
  const CrabMovement* rider = playercomponent.Get();
  // With no rider bound this is true; only a bound rider that has crashed gives false.
  return !rider || !rider->Crashed();
}

void UI_Manager::Unpause() {
  // A wrecked bike has no engine running.
  if (!RiderRuns()) return;
  // The effects setting is read again here, so a change made during the pause takes effect on
  // resuming.
  if (MotorSound* engine = motosfx.Get(); engine && EffectsOn()) engine->Play();
}

void UI_Manager::Resume() {
  if (pausegamecontainer) pausegamecontainer->SetActive(false);
  if (GameManager* flow = gamemanager.Get()) flow->UnPauseGame();
  Unpause();
}

void UI_Manager::Menubackbutton() {
  if (shopbg) shopbg->SetActive(false);
  if (eng::Animator* anim = shopanim.Get()) anim->Play("Close");
  if (maincomponets) maincomponets->SetActive(true);
  if (interfacecam) interfacecam->SetActive(true);
  if (interfaceshop) interfaceshop->SetActive(false);
}

// Reloads the game scene instead of switching panels; with no play-again flag stored,
// PlayagainController then opens the menu. Static state such as once keeps its value through the
// reload.
void UI_Manager::Menu() { GetEngine().LoadScene("GamePlay"); }

CrabMovement* UI_Manager::PlayerComponent() const { return playercomponent.Get(); }
