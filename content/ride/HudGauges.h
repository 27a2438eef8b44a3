#pragma once
// Two gauges of the ride's HUD that read the game's numbers and draw them for the eye.
//
// RevGauge: the rev bar. The HUD sets the speed bar's range by the engine's three bands
// (a rev counter through three gears); the gauge's fill follows the bar's reading as a
// needle would, gliding down at a change of band instead of jumping, empty before the run.
//
// WheelieGauge: how far the bike's nose is up, from level to the angle where it tips over,
// shown while it is up; its colour goes from green through amber to red, and near the tip
// a warning shows and pulses.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Bar;
class Image;
class SceneObject;
}
class GameManager;

namespace content {

class RevGauge : public eng::Component {
 public:
  static constexpr float kFollow = 14.0f;  // per second: how quickly the fill follows

  eng::Ref<eng::Bar> bar;    // the HUD's speed bar
  eng::Ref<eng::Image> fill;

  void OnFrame() override;

 private:
  float shown_ = 0.0f;
};

class WheelieGauge : public eng::Component {
 public:
  static constexpr float kAmberDegrees = 45.0f;
  static constexpr float kWarnDegrees = 62.0f;   // about a quarter of a second from the tip

  eng::Ref<eng::SceneObject> gauge;  // shown while the nose is up
  eng::Ref<eng::Image> fill;
  eng::Ref<eng::SceneObject> warning;

  void OnFirstFrame() override;
  void OnFrame() override;

  // The pitch at which the bike tips over (about 81 degrees), and the fill's colour at
  // `pitch` degrees.
  static float TipDegrees();
  static glm::vec4 ColourAt(float pitch);

 private:
  eng::Ref<GameManager> flow_;
  float time_ = 0.0f;
};

}  // namespace content
