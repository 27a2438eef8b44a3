#pragma once
// A traffic car. It drives in its own local axes at 15 units per second along a fixed path
// kind: straight on, or straight on and then one lane change to the right or the left,
// after which it goes straight on. It pays the rider's close-pass bonus once per hand-out
// of its group (AlreadyPass), and returns to its place in the group when the group comes
// out of the pool again. Cars stand still while the run is paused and drive on after a
// crash.
//
// The lane change limits read the car's local position (relative to its group) against
// its first place (x0, z0), with absolute values exactly as below; the scene places the
// cars so that these limits make the paths it wants:
//
//   curvadireita    frente true          frente false
//     begins when   |z| >= |z0 - 20|     z >= |z0 + 25|
//     ends when     |x| >= x0 + 10       x >= x0 + 5
//   curvaesquerda
//     begins when   |z| >= |z0 - 25|     |z| >= z0 + 25
//     ends when     x <= x0 - 6          x <= x0 - 6
//
// During the change the car moves half a unit sideways per unit of travel.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace eng {
class Animator;
}

enum class CarObstacles : std::int32_t {
  reto = 0,            // straight on
  curvadireita = 1,    // straight on, a lane change to the right, straight on
  curvaesquerda = 2,   // straight on, a lane change to the left, straight on
  retoOUdireita = 3,   // reto or curvadireita, drawn on the car's first frame
  retoOUesquerda = 4,  // reto or curvaesquerda, drawn on the car's first frame
};

class CarObstacle : public eng::Component {
 public:
  static constexpr float kSpeed = 15.0f;

  // Scene data.
  CarObstacles cartype = CarObstacles::reto;  // becomes reto when a lane change is complete
  bool frente = false;                        // drives along its own +z (true) or -z (false)
  bool _reverseDirection = false;             // turns a reto car round

  // True once per pass: the run is in play and this car has not paid since its group last
  // came out of the pool. Marks the car as counted.
  bool AlreadyPass();
  // Waits `seconds`, then puts the car back at its first place, re-arms it and switches it
  // off. Nothing in the game starts it; scene events may.
  eng::Routine Death(float seconds);

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnEnabled() override;

  // Gives the car a new place in its group (the traffic drawn again as the group comes out
  // of the pool): it stands there now, comes back there at the group's next hand-out, and
  // its lane change limits read from there. Before its first frame only the car moves: that
  // frame takes its place as it finds it.
  void PlaceInGroup(const glm::vec3& local);

  // The lane change ahead of the car, as the rules above will drive it from where it is now
  // (a player reads it from the car's indicators): whether there is one (none for a straight
  // car, or one whose change never begins or is already done), how much farther the car
  // drives before it begins (0 once it has), and, in the car's local axes, how far it moves
  // sideways per unit of travel while changing and where it ends sideways.
  struct LaneChange {
    bool ahead = false;
    float travelToBegin = 0.0f;
    float sideways = 0.0f;
    float endX = 0.0f;
  };
  LaneChange UpcomingLaneChange() const;

  // --- State (tests, the state dump) ---
  float GetSpeed() const { return speed; }
  const glm::vec3& GetInitialposition() const { return initialposition; }
  const glm::vec3& GetAux() const { return aux; }
  bool GetCurve() const { return curve; }
  bool GetPass() const { return pass; }
  eng::Animator* GetAnim() const;

 private:
  void DriveRight(float step);
  void DriveLeft(float step);
  // The limits of the table above, for the car's path and direction at local position p.
  bool ChangeDone(const glm::vec3& p) const;
  bool ChangeBegins(const glm::vec3& p) const;
  void MoveOwn(const glm::vec3& delta);
  // The local position's change for a movement of `delta` in the car's own axes.
  glm::vec3 LocalStep(const glm::vec3& delta) const;

  float speed = 0.0f;
  glm::vec3 initialposition{0.0f};
  glm::vec3 aux{0.0f};
  bool curve = true;
  eng::Ref<eng::Animator> anim;
  bool pass = true;
};
