#pragma once
// The rider's sideways sensor, on the rider's own object. Every play frame it casts a ray to
// each side and pays the near-miss bonus for a traffic car passing close enough (once per
// car and pass); touching a car's trigger volume crashes the rider, in any run state.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CrabMovement;
class FxManager;
class UI_Manager;

class SensorScan : public eng::Component {
 public:
  // Hit distances below which a pass counts, on the right and on the left.
  static constexpr float kCarRight = 2.5f;
  static constexpr float kStoneRight = 1.5f;
  static constexpr float kCarLeft = 2.25f;
  static constexpr float kStoneLeft = 1.25f;

  eng::Ref<UI_Manager> uimanager;          // found on the first frame
  std::int32_t finapoints = 40;            // points of one near miss (combo "MAX SPEED")
  eng::Ref<CrabMovement> playercomponent;  // the rider on the same object

  void OnFirstFrame() override;
  // After the frame's physics step: the rays see where everything has moved to in this
  // frame, and the step's fresh reading of the colliders serves them.
  void OnAfterFrame() override;
  void OnTriggerEntered(eng::Collider& other) override;

 private:
  // Casts one side's ray; true when it paid a near miss.
  bool Scan(bool rightSide);

  eng::Ref<FxManager> _fx;
};
