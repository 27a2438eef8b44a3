/*
 * Once per animation pass, copies the world pose of the grip and peg objects into the goals of the
 * rider's own animator. Nothing is kept between passes, so points that move with the bike are
 * followed.
 */
#include "game/run/BikeAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace {

void Reach(eng::Animator& animator, eng::IKGoal goal, const eng::SceneObject* point) {
  // A missing point sets no target, although the caller has already raised that goal's weight to
  // 1.
  if (!point) return;
  animator.SetIKPosition(goal, point->GetTransform().Position());
  animator.SetIKRotation(goal, point->GetTransform().Rotation());
}

}  // namespace

void BikeAnimation::OnCreated() { animator = Owner().GetComponent<eng::Animator>(); }

void BikeAnimation::OnIKPass(int) {
  eng::SceneObject* figure = player.Get();
  eng::Animator* figureAnimator = figure ? figure->GetComponent<eng::Animator>() : nullptr;
  eng::Animator* own = animator.Get();
  if (!figureAnimator || !figureAnimator->Enabled() || !own) return;
  if (!ikActive) {
    own->SetIKPositionWeight(eng::IKGoal::RightHand, 0.0f);
    own->SetIKRotationWeight(eng::IKGoal::RightHand, 0.0f);
    return;
  }
  for (eng::IKGoal goal : {eng::IKGoal::RightHand, eng::IKGoal::LeftHand, eng::IKGoal::RightFoot,
                           eng::IKGoal::LeftFoot}) {
    own->SetIKPositionWeight(goal, 1.0f);
    own->SetIKRotationWeight(goal, 1.0f);
  }
  Reach(*own, eng::IKGoal::LeftHand, IKPoints.leftHand.Get());
  // The left hand is placed at any speed value; at -1 or below the other three goals get no new
  // target.
  if (speed > -1.0f) {
    Reach(*own, eng::IKGoal::RightHand, IKPoints.rightHand.Get());
    Reach(*own, eng::IKGoal::RightFoot, IKPoints.rightFoot.Get());
    Reach(*own, eng::IKGoal::LeftFoot, IKPoints.leftFoot.Get());
  }
}
