#include "content/ride/CrashLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"

namespace content {
namespace {

// 0 at the start, 1 at the end, quick at first and gentle at the end.
float EaseOut(float t) {
  const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - u * u;
}

}  // namespace

// --- CrashTumble -------------------------------------------------------------------------

void CrashTumble::OnAfterFrame() {
  const CrabMovement* bike = rider.Get();
  if (!bike) return;
  const float dt = GetEngine().GetTime().deltaTime;
  const glm::vec3 at = GetTransform().Position();
  if (!crashed_) {
    // The frame of the crash is still a frame of the ride: its motion is the bike's.
    if (seen_ && dt > 0.0f) velocity_ = (at - last_) / dt;
    last_ = at;
    seen_ = true;
    if (!bike->Crashed()) return;
    crashed_ = true;
    Throw();
    return;
  }
  sinceCrash_ += dt;
  FallOver(sinceCrash_);
}

void CrashTumble::Throw() {
  const CrabMovement& bike = *rider.Get();
  eng::Random& random = GetEngine().GetRandom();
  if (eng::Rigidbody* thrown = figure.Get()) {
    // The push the crash gives it comes on top, in the next physics step.
    const glm::vec3 carried = velocity_ * kCarried;
    thrown->SetVelocity(thrown->Velocity() + carried);
    // Head over heels about the axis across its motion: forwards off the front, backwards
    // off a wheelie; a little twist and roll of its own.
    const bool front = bike.FirstDeath() == DeathTypes::front;
    const float flip = front ? 4.0f + kFlipsPerUnit * glm::length(carried) : -5.0f;
    thrown->SetAngularVelocity(
        {flip, random.Range(-2.0f, 2.0f), random.Range(-3.0f, 3.0f)});
    thrown->SetBounciness(kBounciness);
    thrown->SetDrag(kDrag);
  }
  if (eng::SceneObject* wreck = body.Get()) {
    start_ = wreck->GetTransform().LocalRotation();
    // Onto the side it leant to (right when upright).
    side_ = bike.LeanDegrees() > 0.5f ? -1.0f : 1.0f;
  }
}

void CrashTumble::FallOver(float t) {
  eng::SceneObject* wreck = body.Get();
  if (!wreck) return;
  // Down onto its side in half a second, skidding round as it goes; a wheelie that tipped
  // over goes on over backwards, onto its tail.
  constexpr float kFall = 0.5f;
  const bool back = rider.Get() && rider->FirstDeath() == DeathTypes::back;
  const float pitch = back ? -105.0f : 0.0f;
  const float roll = -side_ * (back ? 30.0f : 80.0f) * EaseOut(t / kFall);
  const float yaw = side_ * 110.0f * (1.0f - std::exp(-t / 0.7f));
  const glm::quat lying = eng::EulerDegrees({pitch, yaw, roll});
  wreck->GetTransform().SetLocalRotation(
      glm::slerp(start_, lying, EaseOut(t / kFall)));
}

// --- CrashShake --------------------------------------------------------------------------

void CrashShake::OnAfterFrame() {
  time_ += GetEngine().GetTime().deltaTime;
  const float left = std::max(0.0f, 1.0f - time_ / kSeconds);
  const float a = kAmplitude * left * left;
  eng::Transform& lens = GetTransform();
  lens.SetLocalPosition({a * std::sin(53.0f * time_), 0.7f * a * std::sin(41.0f * time_ + 1.3f),
                         0.0f});
  lens.SetLocalRotation(
      eng::EulerDegrees({0.0f, 0.0f, kRollDegrees * left * left * std::sin(37.0f * time_)}));
}

// --- CrashFlash --------------------------------------------------------------------------

void CrashFlash::OnFirstFrame() { flow_ = GetEngine().FindComponent<GameManager>(); }

void CrashFlash::OnFrame() {
  eng::Image* image = flash.Get();
  if (!image) return;
  if (time_ < 0.0f) {
    const GameManager* game = flow_.Get();
    const CrabMovement* bike = game ? game->GetPlayer() : nullptr;
    if (!bike || !bike->Crashed()) return;
    time_ = 0.0f;
    image->Owner().SetActive(true);
  } else {
    time_ += GetEngine().GetTime().deltaTime;
  }
  if (time_ > kFlashSeconds + kTintSeconds) {
    image->Owner().SetActive(false);
    return;
  }
  // White at once, then red fading out.
  if (time_ < kFlashSeconds) {
    image->colour = {1.0f, 1.0f, 1.0f, 0.8f * (1.0f - 0.5f * time_ / kFlashSeconds)};
  } else {
    const float left = 1.0f - (time_ - kFlashSeconds) / kTintSeconds;
    image->colour = {0.85f, 0.1f, 0.05f, 0.4f * left};
  }
}

}  // namespace content
