/*
 * Moves the visible parts of bike and rider from values kept elsewhere: wheels turn by the rider's
 * speed, limb boxes are laid between joints and inverse-kinematics goals, and the torso is eased
 * by pose callbacks stored in animator states. The two setup functions add the states first and
 * then the transitions that name them.
 */
#include "content/ride/RideVisuals.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/run/CrabMovement.h"

namespace content {

void WheelSpin::OnFrame() {
  const eng::Animator* anim = bikeAnimator.Get();
  const CrabMovement* bike = rider.Get();
  if (!anim || !bike || !anim->GetBool("Running")) return;
  // Distance rolled over radius is the angle in radians: speed 9 for 1/60 s is 0.15, and over a
  // radius of 0.3 that makes 0.5, or about 29 degrees. A radius of zero or less counts as 1, so
  // the division holds.
  const float turn =
      glm::degrees(bike->speed * GetEngine().GetTime().deltaTime / (radius > 0 ? radius : 1.0f));
  for (const auto& wheel : wheels) {
    // The wheel's own y is its axle (the cylinder lies on its side).
    if (eng::SceneObject* w = wheel.Get()) w->GetTransform().Rotate({0.0f, turn, 0.0f});
  }
}

void LimbReach::OnIKPass(int) {
  const eng::Animator* anim = animator.Get();
  if (!anim) return;
  for (const Limb& entry : limbs) {
    eng::SceneObject* joint = entry.joint.Get();
    eng::SceneObject* limb = entry.limb.Get();
    if (!joint || !limb || anim->GetIKPositionWeight(entry.goal) <= 0.0f) continue;
    const glm::vec3 from = joint->GetTransform().Position();
    const glm::vec3 span = anim->GetIKPosition(entry.goal) - from;
    const float length = glm::length(span);
    // A joint lying on its goal gives no direction, and dividing by the length below needs one.
    if (length < 1e-4f) continue;
    // The box sits at the midpoint with its z axis turned along the span, so a depth equal to the
    // span's length reaches from joint to goal.
    limb->GetTransform().SetPositionAndRotation(
        from + span * 0.5f, glm::quat(glm::vec3(0.0f, 0.0f, 1.0f), span / length));
    if (auto* box = limb->GetComponent<eng::MeshRenderer>()) box->size.z = length;
  }
}

namespace {

// Eases the torso towards a pose each frame the state plays.
eng::AnimatorStateDef TorsoState(const char* name, eng::SceneObject& torso, glm::vec3 euler) {
  eng::Ref<eng::SceneObject> target = &torso;
  const glm::quat pose = eng::EulerDegrees(euler);
  eng::AnimatorStateDef state;
  state.name = name;
  // Each call closes a fifth of the turn still left, from wherever the last state put the torso;
  // ten calls leave about 11%. The callback holds a Ref, so a torso that is gone is skipped.
  state.pose = [target, pose](eng::Animator&, float) {
    if (eng::SceneObject* t = target.Get()) {
      eng::Transform& tr = t->GetTransform();
      tr.SetLocalRotation(glm::slerp(tr.LocalRotation(), pose, 0.2f));
    }
  };
  return state;
}

}  // namespace

void AddRiderStates(eng::Animator& animator, eng::SceneObject& torso) {
  animator.AddState(TorsoState("Center", torso, {8.0f, 0.0f, 0.0f}));
  animator.AddState(TorsoState("Left", torso, {12.0f, 0.0f, 14.0f}));
  animator.AddState(TorsoState("Right", torso, {12.0f, 0.0f, -14.0f}));
  // The only state here given a duration, because its way back to "Center" waits for it to finish;
  // the other poses stay until a trigger comes.
  eng::AnimatorStateDef ride = TorsoState("Ride", torso, {24.0f, 0.0f, 0.0f});
  ride.duration = 0.4f;
  animator.AddState(std::move(ride));
  using Cond = eng::AnimatorCondition;
  animator.AddTransition(eng::Animator::kAnyState, "Left", Cond::Trigger("left"));
  animator.AddTransition(eng::Animator::kAnyState, "Right", Cond::Trigger("right"));
  animator.AddTransition(eng::Animator::kAnyState, "Ride", Cond::Trigger("ride"));
  animator.AddTransition(eng::Animator::kAnyState, "Center", Cond::Trigger("center"));
  animator.AddTransition("Ride", "Center", Cond::Finished());
}

// Neither state has a pose: they only mirror the boolean, which WheelSpin reads directly.
void AddBikeStates(eng::Animator& animator) {
  eng::AnimatorStateDef idle;
  idle.name = "Idle";
  animator.AddState(std::move(idle));
  eng::AnimatorStateDef running;
  running.name = "Running";
  animator.AddState(std::move(running));
  using Cond = eng::AnimatorCondition;
  animator.AddTransition("Idle", "Running", Cond::Bool("Running", true));
  animator.AddTransition("Running", "Idle", Cond::Bool("Running", false));
}

}  // namespace content
