/*
 * Rides the bike: each frame it updates the speed, moves the bike forward and sideways, then leans
 * or lifts the body, until a crash hands over to physics and the results. Input handlers only set
 * flags such as touchleft, shift and brake; OnFrame reads them, and the shared GameManager state
 * decides whether they count. StartRun switches that state to play, End to end, and the delayed
 * hand-over to pause. The steering step sets left and right, which the lean and the wheelie then
 * depend on, so it must run before them.
 */
#include "game/run/CrabMovement.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/BikeAnimation.h"
#include "game/run/FxManager.h"
#include "game/run/GameManager.h"
#include "game/run/MotorSound.h"
#include "game/run/ResultManager.h"
#include "game/run/RideEffects.h"
#include "game/run/RideTable.h"
#include "game/run/UI_Manager.h"
#include "game/sound/AudioSFX.h"

namespace {

using Row = ridetable::Row;

bool Playing() { return GameManager::gamecontroller == GameController::play; }

// The wheelie bonus cool-down: combo "BRAKING".
float WheelieCooldown() { return ridetable::Decimal(Row::combo, "BRAKING", 1.5f); }

}  // namespace

CrabMovement::CrabMovement() {
  RegisterMethod("StartRun", &CrabMovement::StartRun);
  RegisterMethod("SetMotoAtributtes", &CrabMovement::SetMotoAtributtes);
  RegisterMethod("SetLeftMovement", &CrabMovement::SetLeftMovement);
  RegisterMethod("SetRightMovement", &CrabMovement::SetRightMovement);
  RegisterMethod("SetCenterMovement", &CrabMovement::SetCenterMovement);
  RegisterMethod("SetTouch", &CrabMovement::SetTouch);
  RegisterMethod("SetAceleration", &CrabMovement::SetAceleration);
  RegisterMethod("NewLimits", &CrabMovement::NewLimits);
  RegisterMethod("SetLevelUp", &CrabMovement::SetLevelUp);
  RegisterMethod("Delay", &CrabMovement::Delay);
}

void CrabMovement::OnCreated() {
  eng::Engine& engine = GetEngine();
  uiman = engine.FindComponent<UI_Manager>();
  fxman = engine.FindComponent<FxManager>();
  if (eng::Preferences::Current().GetInt("control") != 0) {
    controlmode = ControlMode::acell;
    // This has an effect only if a run is already playing; otherwise TiltStep returns at once.
    TiltStep(engine.GetTime().deltaTime);
  } else {
    touchleft = touchright = false;
    controlmode = ControlMode::touch;
    touchcenter = true;
  }
  // Lane limits in local x, not symmetric about 0; NewLimits replaces them.
  limitdir = 10.5f;
  limitesq = -12.5f;
  SetMotoAtributtes();
  // Distance is measured from this z, so the bike must already stand at its starting place.
  initialdistance = GetTransform().LocalPosition().z;
  motoragdoll = Owner().GetComponent<eng::Rigidbody>();
  cooldownshift = WheelieCooldown();
}

void CrabMovement::SetMotoAtributtes() {
  const int bike = static_cast<int>(mototype);
  // An unknown bike kind leaves the earlier stats in place.
  if (bike < 0 || bike >= SaveLoadMotoWexlo::kMotoCount) return;
  // Points: max speed, acceleration, handling (not used by the ride), braking. A list that
  // cannot be read rides on the base stats rather than on none.
  float points[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const auto list = SaveLoadMotoWexlo::GetAttributes(bike);
  if (list && list->size() >= 4) {
    for (std::size_t i = 0; i < 4; ++i) points[i] = static_cast<float>((*list)[i]);
  } else {
    eng::Log::Error("rider: the attribute points of bike " + std::to_string(bike) +
                    " cannot be read; it rides on the base stats");
  }
  // Each stat is a base value plus a gain per point. With an illustrative base of 100, a gain of 5
  // and 3 points, the result is 115.
  speedmax = ridetable::Decimal(Row::attristandard, "MAX SPEED") +
             ridetable::Decimal(Row::attripoint, "MAX SPEED") * points[0];
  acelleration = ridetable::Decimal(Row::attristandard, "ACCELERATION") +
                 ridetable::Decimal(Row::attripoint, "ACCELERATION") * points[1];
  brakepower = ridetable::Decimal(Row::attristandard, "BRAKING") +
               ridetable::Decimal(Row::attripoint, "BRAKING") * points[3];
}

void CrabMovement::OnFrame() {
  const float dt = GetEngine().GetTime().deltaTime;
  eng::Transform& pose = GetTransform();
  // After a crash the wreck slides on and rolls slowly while physics also acts on it.
  if (GameManager::gamecontroller == GameController::end) {
    pose.Translate({0.0f, 0.0f, dt * speed * 0.1f});
    pose.Rotate({0.0f, 0.0f, dt * -2.0f});
  }
  // Nothing else moves outside a run.
  if (!Playing()) {
    if (FxManager* fx = fxman.Get()) fx->WindFX(false);
    return;
  }
  // The distance ridden, the speed, then the steering of the control mode in use.
  distance = std::fabs(pose.LocalPosition().z - initialdistance);
  // The distance above is taken before this frame's movement, so it trails the position by one
  // step.
  SpeedControl(dt);
  if (controlmode == ControlMode::acell) {
    TiltStep(dt);
  } else if (touchcenter) {
    CenterStep(dt);
  } else if (touchleft || touchright) {
    // At the lane limit TouchStep has switched to centre and returns false; the lean and wheelie
    // steps are skipped, and CenterStep takes over on the next frame.
    if (!TouchStep(touchleft ? Side::left : Side::right, dt)) return;
  }
  // The body leans into the steering; the wheelie lifts it while held and not steering.
  Lean();
  // Steering interrupts a held wheelie: Settle then brings the front down although shift is still
  // set.
  if (shift && !left && !right) {
    WheelieUp(dt);
    cooldownshift -= dt;
  } else {
    Settle();
  }
}

void CrabMovement::SpeedControl(float dt) {
  // The current value is passed as the fallback, so an unreadable row keeps the last limit.
  breaklimit = ridetable::Decimal(Row::attristandard, "MAX SPEED LIMIT", breaklimit);
  FxManager* fx = fxman.Get();
  // The limit is tested before the step is added, so speed can end up to one step above it. With
  // speedmax 100, acelleration 20 and dt 0.02, a speed of 100 becomes 100.4 and then holds.
  if (speed <= speedmax && !brake) {
    speed += acelleration * dt;
    if (speed >= 50.0f && fx) fx->WindFX(true);
  } else if (brake) {
    if (fx) fx->FinaFX(false, finafxleft.Get());
    // Braking stops at breaklimit, not at a standstill, and may undershoot by one step: with a
    // limit of 40, a brakepower of 50 and dt 0.02, 40 becomes 39 and stays there.
    if (speed >= breaklimit) {
      speed -= brakepower * dt;
      if (fx) fx->WindFX(false);
    }
  }
  if (UI_Manager* hud = uiman.Get()) hud->SpeedUI(speed, speedmax);
}

void CrabMovement::FireSteerTrigger(const char* fire, const char* resetA, const char* resetB) {
  if (eng::Animator* anim = playeranim.Get()) {
    // The two other directions are cleared first so that a trigger still pending cannot compete
    // with the new one.
    anim->ResetTrigger(resetA);
    anim->ResetTrigger(resetB);
    anim->SetTrigger(fire);
  }
}

void CrabMovement::SteerBy(float dx, float dz) {
  eng::Transform& pose = GetTransform();
  const float x = pose.LocalPosition().x;
  // A sideways step that is not finite is dropped so it cannot spoil the position; the forward
  // step still applies.
  pose.Translate({std::isfinite(dx) ? dx : 0.0f, 0.0f, dz});
  glm::vec3 moved = pose.LocalPosition();
  // The range is widened to include the x from before the move, so a bike already outside a limit
  // is not pulled in with a jump. With limitdir 10 and x 10.4, a step of 0.3 leaves it at 10.4,
  // while a step of -0.3 brings it to 10.1.
  moved.x = std::clamp(moved.x, std::min(x, limitesq), std::max(x, limitdir));
  pose.SetLocalPosition(moved);
}

void CrabMovement::Steer(Side side, float dx, float dt) {
  const bool toLeft = side == Side::left;
  // A mark two units to the steered side, taken before the move, which Lean compares with the new
  // x. Steering left from x 3 puts it at 1; a bike now at 2.8 is still above it and leans left.
  max = GetTransform().Position().x + (toLeft ? -2.0f : 2.0f);
  left = toLeft;
  right = !toLeft;
  (toLeft ? animright : animleft) = true;
  SteerBy(dx, speed * dt);
  // The trigger fires only on the first frame of a turn. Steering one way arms the other side's
  // flag, and CenterStep arms both, so a held turn does not restart its animation every frame.
  bool& turnStarts = toLeft ? animleft : animright;
  if (turnStarts) {
    FireSteerTrigger(toLeft ? "left" : "right", "center", toLeft ? "right" : "left");
    turnStarts = false;
  }
}

// The lane limit is reached exactly, since the move stops there, where it would otherwise
// go one frame's step beyond.
bool CrabMovement::TouchStep(Side side, float dt) {
  const float x = GetTransform().LocalPosition().x;
  if (side == Side::left ? x <= limitesq : x >= limitdir) {
    touchleft = touchright = false;
    touchcenter = true;
    return false;
  }
  // The sideways speed is a quarter of the forward speed. At speed 40 and dt 0.02 the bike moves
  // 0.8 forward and 0.2 sideways, or 0.05 sideways during a wheelie.
  float dx = (side == Side::left ? -0.25f : 0.25f) * speed * dt;
  if (shift) dx *= 0.25f;
  Steer(side, dx, dt);
  return true;
}

void CrabMovement::CenterStep(float dt) {
  right = left = false;
  animleft = animright = true;
  GetTransform().Translate({0.0f, 0.0f, speed * dt});
  if (eng::Animator* anim = playeranim.Get()) anim->SetTrigger("center");
  if (canturn) {
    if (eng::SceneObject* body = motoMesh.Get()) {
      // The turn opposes the lean and fades with it: a qz of 0.1 gives a rotation of -0.9, a qz of
      // 0.01 only -0.09. It is applied per frame and not scaled by dt.
      const float qz = Qz();
      // A tenth of the way from the lean back to upright, per frame.
      body->GetTransform().Rotate({0.0f, 0.0f, (qz + (0.0f - qz) * 0.1f) * -10.0f});
    }
  }
}

void CrabMovement::TiltStep(float dt) {
  if (!Playing()) return;
  eng::Transform& pose = GetTransform();
  const float ax = GetEngine().GetInput().AccelerationX();
  const float x = pose.LocalPosition().x;
  // Small tilts, up to and including 0.1 either way, count as holding the device level.
  if (ax >= -0.1f && ax <= 0.1f) {
    CenterStep(dt);
    return;
  }
  // Unlike touch, the sideways step grows with the tilt. A reading of 0.5 at speed 40 and dt 0.02
  // moves 0.4, and a wheelie halves that to 0.2.
  float dx = ax * dt * speed;
  if (shift) dx *= 0.5f;
  // At the limit on the tilted side (where the move stops) the frame is a centre frame.
  if (ax < 0.0f && x > limitesq) {
    Steer(Side::left, dx, dt);
  } else if (ax > 0.0f && x < limitdir) {
    Steer(Side::right, dx, dt);
  } else {
    CenterStep(dt);  // at the lane limit on the tilted side
  }
}

void CrabMovement::Lean() {
  eng::SceneObject* body = motoMesh.Get();
  // canturn is false from the first lifted frame of a wheelie until Settle has brought the front
  // down, so lean and pitch are not mixed.
  if (!body || !canturn) return;
  const bool scooter = mototype == MotoType::lambreta;
  const float step = scooter ? 1.5f : 2.0f;
  // The limits are quaternion z values, not degrees: 0.1 is about 11.5 degrees of pure lean and
  // 0.2 about 23. They are tested before the step, so the lean may pass them by one step.
  const float limit = scooter ? 0.1f : 0.2f;
  const float x = GetTransform().Position().x;
  const float qz = Qz();
  if (x >= max && left) {
    if (qz < limit) body->GetTransform().Rotate({0.0f, 0.0f, step});
  } else if (x < max && right && qz >= -limit) {
    body->GetTransform().Rotate({0.0f, 0.0f, -step});
  }
}

void CrabMovement::WheelieUp(float dt) {
  if (FxManager* fx = fxman.Get()) fx->FinaFX(false, finafxleft.Get());
  // Lifting the front makes qx more negative. The angle reached in earlier frames is tested before
  // lifting further, so going over backwards ends the run without another rotation.
  if (Qx() < kCrashPitchQx) {
    End(DeathTypes::back);
    return;
  }
  if (eng::SceneObject* body = motoMesh.Get()) {
    body->GetTransform().Rotate({-kWheelieUpSpeed * dt, 0.0f, 0.0f});
  }
  canturn = false;
}

void CrabMovement::Settle() {
  const float qx = Qx();
  // The front comes down a little each frame until qx passes 0. Only then are leaning allowed
  // again and the wheelie cool-down refilled; at exactly 0 nothing changes.
  if (qx < 0.0f) {
    if (eng::SceneObject* body = motoMesh.Get()) {
      body->GetTransform().Rotate({kSettleSpeed * GetEngine().GetTime().deltaTime, 0.0f, 0.0f});
    }
  } else if (qx > 0.0f) {
    cooldownshift = WheelieCooldown();
    canturn = true;
  }
}

void CrabMovement::StartRun() {
  GatherFigure();  // sizes the lists for the crash
  FxManager* fx = fxman.Get();
  if (eng::SceneObject* anchor = braketrailfx.Get(); anchor && fx) fx->PrepareTrails(*anchor);
  GameManager::gamecontroller = GameController::play;
  if (eng::Animator* anim = motoanim.Get()) anim->SetBool("Running", true);
}

void CrabMovement::SetBrake(bool _brake) {
  if (!Playing()) return;
  eng::SceneObject* anchor = braketrailfx.Get();
  FxManager* fx = fxman.Get();
  if (_brake) {
    if (anchor) {
      if (TrailMark* trail = anchor->GetComponentInChildren<TrailMark>()) {
        trail->Owner().SetActive(false);  // spent: shown again at a later press
      }
      anchor->SetActive(true);
    }
    if (fx) fx->BrakeFX(true, brakelightsfx.Get(), anchor);
  } else {
    if (anchor) anchor->SetActive(false);
    if (fx) fx->BrakeFX(false, brakelightsfx.Get(), anchor);
    UI_Manager::once = true;  // the top-speed bonus may be paid again
  }
  // SpeedControl reads this on its next run, and SetShifting ignores calls while it is set.
  brake = _brake;
}

void CrabMovement::SetShifting(bool _shift) {
  if (!Playing() || brake) return;
  shift = _shift;
  if (eng::Animator* anim = playeranim.Get()) anim->SetTrigger("ride");
  // The cool-down runs only while OnFrame lifts the bike, and Settle refills it once the front is
  // down. With 1.5 seconds to wait, a press after 1 second of lifting pays nothing; one after 1.6
  // seconds pays if the front has not yet landed. Paying starts the wait again.
  if (_shift && cooldownshift <= 0.0f) {
    if (UI_Manager* hud = uiman.Get()) {
      hud->SetExtrapoints(ridetable::Integer(Row::combo, "HANDLING", 70),
                          ridetable::Text(English::rowIds::TXT_Empinar));
    }
    cooldownshift = WheelieCooldown();
  }
}

void CrabMovement::SetLeftMovement() {
  if (!Playing()) return;
  touchleft = true;
  touchright = false;
  // OnFrame tests touchcenter before the two sides, so steering has no effect until this is
  // cleared.
  touchcenter = false;
}

void CrabMovement::SetRightMovement() {
  if (!Playing()) return;
  touchleft = false;
  touchright = true;
  touchcenter = false;
}

void CrabMovement::SetCenterMovement() {
  // Accepted in any game state, unlike the two side handlers, so letting go outside a run still
  // clears the steering.
  touchleft = touchright = false;
  touchcenter = true;
}

void CrabMovement::SetTouch() {
  controlmode = ControlMode::touch;
  touchleft = touchright = false;
  touchcenter = true;
}

void CrabMovement::SetAceleration() {
  controlmode = ControlMode::acell;
  // During a run the new mode takes its first step at once rather than on the next frame.
  TiltStep(GetEngine().GetTime().deltaTime);
}

void CrabMovement::End(DeathTypes _deathtype) {
  // The first cause of death is kept if End is called again.
  if (!crashed_) firstDeath_ = _deathtype;
  crashed_ = true;
  // Sounds and effects of the ride stop; the crash sounds.
  if (AudioSFX* sfx = AudioSFX::Instance()) {
    sfx->StopPlayMusic();
    sfx->StopCity();
  }
  if (MotorSound* engineSound = motorsound.Get()) engineSound->Stop();
  if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayCrashFX();
  if (projector) projector->SetActive(false);
  if (eng::Animator* anim = motoanim.Get()) anim->SetBool("Running", false);
  if (FxManager* fx = fxman.Get()) {
    fx->WindFX(false);
    fx->FinaFX(false, finafxleft.Get());
  }
  if (brakelightsfx) brakelightsfx->SetActive(false);
  if (braketrailfx) braketrailfx->SetActive(false);
  // The ride's controls take no more touches, and the run ends.
  if (UI_Manager* hud = uiman.Get()) {
    if (eng::Button* controls = hud->gameplaycontainer.Get()) controls->interactable = false;
  }
  // From here OnFrame stops riding and lets the wreck slide, and the input handlers that ask
  // Playing() do nothing.
  GameManager::gamecontroller = GameController::end;
  RagdollOn();
  if (GameManager* flow = GetEngine().FindComponent<GameManager>()) flow->EndGame();
  // The bike's box turns solid and loses its width; the bike is thrown forward, and at a
  // front crash the figure flies on.
  if (eng::Collider* box = Owner().GetComponent<eng::Collider>()) {
    glm::vec3 size = box->Size();
    size.x = 0.0f;
    box->SetSize(size);
    box->SetTrigger(false);
  }
  if (eng::Rigidbody* bike = motoragdoll.Get()) {
    // Physics must own the body before the push below, since a kinematic body does not respond to
    // forces.
    bike->SetKinematic(false);
    bike->SetUseGravity(true);
    bike->SetMass(1000.0f);
    bike->AddForce({0.0f, 1800.0f, 3150.0f});
  }
  if (eng::Rigidbody* body = ragdoll.Get()) {
    body->SetUseGravity(true);
    // This push relies on RagdollOn having run first, which frees the figure's bodies from
    // kinematic mode.
    if (_deathtype == DeathTypes::front) body->AddForce({0.0f, 3800.0f, 6650.0f});
  }
  // The results take over after the crash has played.
  Invoke("Delay", kHandOverSeconds);
}

void CrabMovement::RagdollOn() {
  eng::SceneObject* figure = player.Get();
  if (!figure) return;
  // Detached so that the figure no longer follows the bike and can fall on its own.
  figure->SetParent(nullptr, true);
  // A running animator would keep posing the limbs that physics is about to move.
  if (eng::Animator* anim = figure->GetComponent<eng::Animator>()) anim->SetEnabled(false);
  // Gathered again because the figure's parts may have changed since the start of the run.
  GatherFigure();
  for (eng::Rigidbody* body : figureBodies_) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
  }
  for (eng::Collider* collider : figureColliders_) collider->SetEnabled(true);
  for (BikeAnimation* pose : figurePoses_) GetEngine().Destroy(*pose);
}

void CrabMovement::GatherFigure() {
  figureBodies_.clear();
  figureColliders_.clear();
  figurePoses_.clear();
  // Without a figure the three lists stay empty.
  if (eng::SceneObject* figure = player.Get()) {
    figure->GetComponentsInChildren(figureBodies_);
    figure->GetComponentsInChildren(figureColliders_);
    figure->GetComponentsInChildren(figurePoses_);
  }
}

void CrabMovement::Delay() {
  handedOver_ = true;
  if (GameManager* flow = GetEngine().FindComponent<GameManager>()) flow->PreGame();
  // Leaving the end state also stops the wreck's scripted slide in OnFrame.
  GameManager::gamecontroller = GameController::pause;
  UI_Manager* hud = uiman.Get();
  if (hud) hud->SetEndUpdate(false);
  if (ResultManager* results = _result.Get()) {
    // Without a HUD the results are still called, with both scores at 0.
    results->EndGame(hud ? hud->GetScoreTotal() : 0, hud ? hud->GetScoreBonus() : 0);
  }
}

void CrabMovement::NewLimits() {
  // The lane moves left and grows from 23 to 24 units. A bike beyond the new right limit is not
  // moved here; SteerBy lets it stay or come back in.
  limitdir = 10.0f;
  limitesq = -14.0f;
}

void CrabMovement::SetLevelUp() { ++levelPlayer; }
std::int32_t CrabMovement::GetLevelUp() const { return levelPlayer; }

float CrabMovement::Qx() const {
  const eng::SceneObject* body = motoMesh.Get();
  // For pure pitch this is the sine of half the angle, negative with the front up. A missing body
  // reads as 0, which is level, so it can never reach the wheelie crash.
  return body ? body->GetTransform().Rotation().x : 0.0f;
}

float CrabMovement::Qz() const {
  const eng::SceneObject* body = motoMesh.Get();
  return body ? body->GetTransform().Rotation().z : 0.0f;
}

float CrabMovement::PitchDegrees() const {
  // Doubling the arcsine gives the full angle, and the sign is flipped so that a wheelie reads
  // positive: a qx of -0.5 gives 60 degrees. The clamp keeps a value rounded just past 1 inside
  // the range of asin.
  return -2.0f * glm::degrees(std::asin(std::fmax(-1.0f, std::fmin(1.0f, Qx()))));
}

float CrabMovement::LeanDegrees() const {
  // The sign is kept here, so a left lean reads positive: a qz of 0.2 gives about 23 degrees.
  return 2.0f * glm::degrees(std::asin(std::fmax(-1.0f, std::fmin(1.0f, Qz()))));
}
