#pragma once
// The moving parts of a bike and its rider that are only looks: wheels that turn with the
// speed, limbs stretched from shoulder and hip to the grips and pegs in the rider pose's
// inverse-kinematics pass, and the poses of the figure's animation states.

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class MeshRenderer;
class SceneObject;
}
class CrabMovement;

namespace content {

// Turns the wheels while the bike's controller says "Running".
class WheelSpin : public eng::Component {
 public:
  eng::Ref<CrabMovement> rider;
  eng::Ref<eng::Animator> bikeAnimator;
  std::array<eng::Ref<eng::SceneObject>, 2> wheels;
  float radius = 0.3f;

  void OnFrame() override;
};

// On the rider figure, after BikeAnimation: each limb (a box) spans from its joint to its
// inverse-kinematics goal while the goal has weight.
class LimbReach : public eng::Component {
 public:
  struct Limb {
    eng::IKGoal goal = eng::IKGoal::RightHand;
    eng::Ref<eng::SceneObject> joint;  // shoulder or hip
    eng::Ref<eng::SceneObject> limb;   // the box that spans to the goal
  };
  eng::Ref<eng::Animator> animator;
  std::array<Limb, 4> limbs;

  void OnIKPass(int layer) override;
};

// The figure's states "Center", "Left", "Right" and "Ride", entered by the rider's triggers
// "center", "left", "right" and "ride": the torso leans into the steering and tucks in a
// wheelie.
void AddRiderStates(eng::Animator& animator, eng::SceneObject& torso);
// The bike's states "Idle" and "Running", switched by the boolean "Running".
void AddBikeStates(eng::Animator& animator);

}  // namespace content
