/*
 * Drives a traffic car as a small state machine. The first frame settles a drawn path kind and
 * records the place that the lane change limits are measured from. Each later frame moves the car
 * by its path kind: `curve` stays true until the lane change begins, and `cartype` falls back to
 * reto when it ends. UpcomingLaneChange works out the same rules ahead of time without moving the
 * car, so a limit changed in ChangeDone or ChangeBegins must be changed there too.
 */
#include "game/world/CarObstacle.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/run/GameManager.h"

bool CarObstacle::AlreadyPass() {
  // Outside play the pass is not used up, so the car can still pay once play resumes.
  if (pass && GameManager::gamecontroller == GameController::play) {
    pass = false;
    return true;
  }
  return false;
}

eng::Routine CarObstacle::Death(float seconds) {
  co_await eng::WaitSeconds(seconds);
  GetTransform().SetLocalPosition(initialposition);
  pass = true;
  Owner().SetActive(false);
}

eng::Animator* CarObstacle::GetAnim() const { return anim.Get(); }

void CarObstacle::OnFirstFrame() {
  anim = Owner().GetComponent<eng::Animator>();
  if (cartype == CarObstacles::retoOUdireita || cartype == CarObstacles::retoOUesquerda) {
    // The result overwrites cartype, so the draw is made once and holds for the car's later
    // hand-outs.
    const bool turns = GetEngine().GetRandom().Range(0, 2) == 1;
    if (!turns) {
      cartype = CarObstacles::reto;
    } else {
      cartype = cartype == CarObstacles::retoOUdireita ? CarObstacles::curvadireita
                                                       : CarObstacles::curvaesquerda;
    }
  }
  // OnEnabled restores aux, while Death and the limits use initialposition; PlaceInGroup also sets
  // both together to keep them equal.
  initialposition = aux = GetTransform().LocalPosition();
  speed = kSpeed;
}

void CarObstacle::OnEnabled() {
  if (aux == glm::vec3(0.0f)) return;  // first enabling: the first frame has not come yet
  GetTransform().SetLocalPosition(aux);
  pass = true;
}

void CarObstacle::PlaceInGroup(const glm::vec3& local) {
  GetTransform().SetLocalPosition(local);
  if (aux == glm::vec3(0.0f)) return;
  initialposition = aux = local;
}

void CarObstacle::OnFrame() {
  if (GameManager::gamecontroller == GameController::pause) return;
  const float step = speed * GetEngine().GetTime().deltaTime;
  switch (cartype) {
    case CarObstacles::reto:
      // The two flags cancel out: with both true, or both false, the car drives toward its own -z.
      MoveOwn({0.0f, 0.0f, frente != _reverseDirection ? step : -step});
      break;
    case CarObstacles::curvadireita: DriveRight(step); break;
    case CarObstacles::curvaesquerda: DriveLeft(step); break;
    case CarObstacles::retoOUdireita:
    case CarObstacles::retoOUesquerda: break;  // drawn on the first frame, which always comes first
  }
}

void CarObstacle::MoveOwn(const glm::vec3& delta) {
  // A car is a child of its group, which stands at the scene's root: moving in its own
  // axes is then a step along its local rotation, in the group's units. Anything deeper
  // takes the general way.
  eng::Transform& t = GetTransform();
  const eng::Transform* group = t.Parent();
  if (group && !group->Parent()) {
    t.SetLocalPosition(t.LocalPosition() + LocalStep(delta));
  } else {
    t.Translate(delta, eng::Space::Self);
  }
}

bool CarObstacle::ChangeDone(const glm::vec3& p) const {
  const float x0 = initialposition.x;
  if (cartype == CarObstacles::curvadireita) {
    // With x0 = 2 the change ends at |x| = 12 when frente is true, and at x = 7 when it is false.
    return frente ? std::fabs(p.x) >= x0 + 10.0f : p.x >= x0 + 5.0f;
  }
  return p.x <= x0 - 6.0f;
}

bool CarObstacle::ChangeBegins(const glm::vec3& p) const {
  const float z0 = initialposition.z;
  if (cartype == CarObstacles::curvadireita) {
    // With z0 = -30 and frente true the limit is |z| = 50: 20 units away for a car whose z falls,
    // but 80 for one whose z rises, since it first passes through zero.
    return frente ? std::fabs(p.z) >= std::fabs(z0 - 20.0f) : p.z >= std::fabs(z0 + 25.0f);
  }
  return frente ? std::fabs(p.z) >= std::fabs(z0 - 25.0f) : std::fabs(p.z) >= z0 + 25.0f;
}

void CarObstacle::DriveRight(float step) {
  const float forward = frente ? step : -step;
  // A step of 0.3 adds 0.15 sideways once `curve` is false. The limits are tested after the move,
  // so the frame that reaches the beginning is still straight and the sideways motion starts on
  // the next one.
  MoveOwn({curve ? 0.0f : 0.5f * step, 0.0f, forward});
  const glm::vec3 p = GetTransform().LocalPosition();
  if (ChangeDone(p)) cartype = CarObstacles::reto;
  if (ChangeBegins(p) && curve) {
    curve = false;
    if (eng::Animator* a = anim.Get()) a->SetTrigger("Right");
  }
}

void CarObstacle::DriveLeft(float step) {
  const float forward = frente ? step : -step;
  MoveOwn({curve ? 0.0f : -0.5f * step, 0.0f, forward});
  const glm::vec3 p = GetTransform().LocalPosition();
  if (ChangeDone(p)) cartype = CarObstacles::reto;
  if (ChangeBegins(p) && curve) {
    // Clearing the flag also makes the animation trigger fire only once.
    curve = false;
    if (eng::Animator* a = anim.Get()) a->SetTrigger("Left");
  }
}

CarObstacle::LaneChange CarObstacle::UpcomingLaneChange() const {
  LaneChange change;
  const bool right = cartype == CarObstacles::curvadireita;
  if (!right && cartype != CarObstacles::curvaesquerda) return change;  // straight on
  const glm::vec3 p = GetTransform().LocalPosition();
  if (ChangeDone(p)) return change;
  // A car turned half round its vertical axis, with frente true and an unscaled group, gets -1
  // here.
  const float along = LocalStep({0.0f, 0.0f, frente ? 1.0f : -1.0f}).z;  // z per unit of travel
  // Once the change has begun this block is skipped and travelToBegin stays 0.
  if (curve && !ChangeBegins(p)) {
    // The travel until z (or |z|) reaches the limit along the way the car drives.
    const float z0 = initialposition.z;
    // Only a right change with frente false compares plain z, so only there can falling z miss the
    // limit.
    const bool absolute = frente || !right;
    const float limit = right ? (frente ? std::fabs(z0 - 20.0f) : std::fabs(z0 + 25.0f))
                              : (frente ? std::fabs(z0 - 25.0f) : z0 + 25.0f);
    if (along > 0.0f) {
      // From z = -30 to a limit of 50 with along 1, this gives 80. It is positive because
      // ChangeBegins was false.
      change.travelToBegin = (limit - p.z) / along;
    } else if (along < 0.0f && absolute) {
      // Falling z meets the limit on the negative side: from -30 with limit 50 and along -1, the
      // travel is 20.
      change.travelToBegin = (p.z + limit) / -along;
    } else {
      return change;  // z never gets to its limit
    }
  }
  const float x0 = initialposition.x;
  change.ahead = true;
  change.sideways = LocalStep({right ? 0.5f : -0.5f, 0.0f, 0.0f}).x;
  change.endX = right ? (frente ? x0 + 10.0f : x0 + 5.0f) : x0 - 6.0f;
  return change;
}

glm::vec3 CarObstacle::LocalStep(const glm::vec3& delta) const {
  const eng::Transform& t = GetTransform();
  const eng::Transform* group = t.Parent();
  // Rotates first, then divides by the group's scale, because a local position is counted in the
  // group's units: 1 unit of travel in a group of scale 2 changes it by 0.5. No component of that
  // scale may be zero.
  return (t.LocalRotation() * delta) / (group ? group->LocalScale() : glm::vec3(1.0f));
}
