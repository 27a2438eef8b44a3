#pragma once
// How a crash looks: what the game does at a crash (the rider's ragdoll pushed, the bike
// thrown, the crash camera) made to land. The rider's figure keeps part of the bike's
// motion, so that it flies on into the car it hit (which sounds its contact), tumbles head
// over heels, bounces on the road and slides to rest; the bike's body falls onto its side
// and skids round; the crash camera shakes; the screen flashes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class Rigidbody;
class SceneObject;
}
class CrabMovement;
class GameManager;

namespace content {

// On each bike: watches its rider and, from the crash on, throws the figure and the bike's
// body about.
class CrashTumble : public eng::Component {
 public:
  static constexpr float kCarried = 0.4f;      // share of the bike's motion the figure keeps
  static constexpr float kFlipsPerUnit = 0.6f;  // radians per second per unit per second
  static constexpr float kBounciness = 0.35f;
  static constexpr float kDrag = 1.0f;          // the figure's, per second, once thrown

  eng::Ref<CrabMovement> rider;
  eng::Ref<eng::Rigidbody> figure;    // the rider's ragdoll body
  eng::Ref<eng::SceneObject> body;    // the bike's body (leans and wheelies in a run)

  // After the frame's physics: the bike's motion while it rides; the throw at the crash.
  void OnAfterFrame() override;

  // Seconds since the crash (negative before it).
  float SinceCrash() const { return crashed_ ? sinceCrash_ : -1.0f; }

 private:
  void Throw();
  void FallOver(float t);

  glm::vec3 last_{0.0f};      // the bike's world position at the end of the last frame
  glm::vec3 velocity_{0.0f};  // the bike's velocity over the last frame of the ride
  bool seen_ = false;
  bool crashed_ = false;
  float sinceCrash_ = 0.0f;
  float side_ = 1.0f;          // the side the bike falls to
  glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};  // the body's pose at the crash
};

// On the crash camera's lens (a child of the camera that follows the ragdoll): a short,
// fading shake from the moment the crash camera comes on.
class CrashShake : public eng::Component {
 public:
  static constexpr float kSeconds = 0.6f;
  static constexpr float kAmplitude = 0.45f;  // scene units at the start
  static constexpr float kRollDegrees = 2.5f;

  void OnEnabled() override { time_ = 0.0f; }
  void OnAfterFrame() override;

 private:
  float time_ = 0.0f;
};

// On the HUD: a white flash over the whole screen at the crash, fading through a red tint.
class CrashFlash : public eng::Component {
 public:
  static constexpr float kFlashSeconds = 0.12f;
  static constexpr float kTintSeconds = 0.9f;

  eng::Ref<eng::Image> flash;  // a full-screen image, switched off between crashes

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  eng::Ref<GameManager> flow_;
  float time_ = -1.0f;  // seconds since the crash; negative before it
};

}  // namespace content
