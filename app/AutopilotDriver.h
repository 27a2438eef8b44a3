#pragma once
// The autopilot's hands on the handlebar: every play frame it looks at the traffic around the
// rider, picks the lateral place to head for (clear of every car it will reach in the next
// two seconds, and preferably close beside one that can still pay a near miss) and says
// which way to steer; now and then, on a clear stretch, it pulls a wheelie that pays the
// wheelie bonus (lifted, lowered a little, lifted again until the cool-down has run out,
// then pressed once more).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace eng {
class Engine;
}
class CarObstacle;
class CrabMovement;
class ObjectPoolManager;

namespace zx {

class RideDriver {
 public:
  struct Command {
    int steer = 0;        // -1 left, 0 straight on, +1 right
    bool wheelie = false;  // the wheelie button held
    bool brake = false;
  };

  // A new run: no cars seen yet, no wheelie under way.
  void Reset();
  // The controls for this frame. With `cut` the run must end: straight on, wheelie held.
  Command Decide(eng::Engine& engine, const CrabMovement& rider, bool cut);

 private:
  struct Car {
    eng::ObjectId id;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec2 half{1.2f, 2.3f};  // the trigger's half width (x) and half length (z)
    bool canPay = false;
    // Its lane change, as its indicators show it: it begins in `beginsIn` seconds and moves
    // the car sideways at `lateral` units per second until its x is `endX`.
    float beginsIn = 0.0f;
    float lateral = 0.0f;
    float endX = 0.0f;
    // Its x `t` seconds from now.
    float XAt(float t) const;
  };
  enum class Wheelie { Idle, Lift, Drop, Settle };

  // The cars on the road now, into found_ (no allocation once it has grown).
  void FindTraffic(eng::Engine& engine);
  void SeeCars(eng::Engine& engine, float dt);
  // The cost of heading for `target` (lower is better); `collision` says whether it hits.
  float Cost(float target, float x0, float z0, float speed, bool& collision) const;
  void WheelieStep(const CrabMovement& rider, bool clear, Command& command);

  eng::Ref<ObjectPoolManager> pool_;
  std::vector<CarObstacle*> found_;
  std::vector<Car> cars_;
  std::vector<Car> previous_;
  double time_ = 0.0;
  double lastWheelie_ = 0.0;
  Wheelie wheelie_ = Wheelie::Idle;
  bool pressed_ = false;
};

}  // namespace zx
