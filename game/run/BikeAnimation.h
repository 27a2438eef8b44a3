#pragma once
// The rider's pose on the bike: in the animation controller's inverse-kinematics pass the
// hands and feet are put on the bike's grips and foot pegs. Sits on the rider figure; the
// crash removes it (the figure becomes a ragdoll).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class SceneObject;
}  // namespace eng

class BikeAnimation : public eng::Component {
 public:
  struct IKPointSet {
    eng::Ref<eng::SceneObject> rightHand, leftHand, rightFoot, leftFoot;
  };

  eng::Ref<eng::Animator> animator;   // taken from its own object when created
  bool ikActive = false;              // scene data
  IKPointSet IKPoints;                // scene data: the grips and foot pegs
  eng::Ref<eng::SceneObject> player;  // scene data: the figure whose controller must be on
  float speed = 0.0f;                 // scene data

  void OnCreated() override;
  void OnIKPass(int layer) override;
};
