#include "game/world/CarObstacle.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/run/GameManager.h"

bool CarObstacle::AlreadyPass() {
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
    const bool turns = GetEngine().GetRandom().Range(0, 2) == 1;
    if (!turns) {
      cartype = CarObstacles::reto;
    } else {
      cartype = cartype == CarObstacles::retoOUdireita ? CarObstacles::curvadireita
                                                       : CarObstacles::curvaesquerda;
    }
  }
  initialposition = aux = GetTransform().LocalPosition();
  speed = kSpeed;
}

void CarObstacle::OnEnabled() {
  if (aux == glm::vec3(0.0f)) return;  // first enabling: the first frame has not come yet
  GetTransform().SetLocalPosition(aux);
  pass = true;
}

void CarObstacle::OnFrame() {
  if (GameManager::gamecontroller == GameController::pause) return;
  const float step = speed * GetEngine().GetTime().deltaTime;
  switch (cartype) {
    case CarObstacles::reto:
      MoveOwn({0.0f, 0.0f, frente != _reverseDirection ? step : -step});
      break;
    case CarObstacles::curvadireita:
      DriveRight(step);
      break;
    case CarObstacles::curvaesquerda:
      DriveLeft(step);
      break;
    case CarObstacles::retoOUdireita:
    case CarObstacles::retoOUesquerda:
      break;  // drawn on the first frame, which always comes first
  }
}

void CarObstacle::MoveOwn(const glm::vec3& delta) {
  // A car is a child of its group, which stands at the scene's root: moving in its own
  // axes is then a step along its local rotation, in the group's units. Anything deeper
  // takes the general way.
  eng::Transform& t = GetTransform();
  const eng::Transform* group = t.Parent();
  if (group && !group->Parent()) {
    t.SetLocalPosition(t.LocalPosition() + (t.LocalRotation() * delta) / group->LocalScale());
  } else {
    t.Translate(delta, eng::Space::Self);
  }
}

void CarObstacle::DriveRight(float step) {
  const float forward = frente ? step : -step;
  MoveOwn({curve ? 0.0f : 0.5f * step, 0.0f, forward});
  const glm::vec3 p = GetTransform().LocalPosition();
  const float x0 = initialposition.x;
  const float z0 = initialposition.z;
  const bool done = frente ? std::fabs(p.x) >= x0 + 10.0f : p.x >= x0 + 5.0f;
  const bool begins =
      frente ? std::fabs(p.z) >= std::fabs(z0 - 20.0f) : p.z >= std::fabs(z0 + 25.0f);
  if (done) cartype = CarObstacles::reto;
  if (begins && curve) {
    curve = false;
    if (eng::Animator* a = anim.Get()) a->SetTrigger("Right");
  }
}

void CarObstacle::DriveLeft(float step) {
  const float forward = frente ? step : -step;
  MoveOwn({curve ? 0.0f : -0.5f * step, 0.0f, forward});
  const glm::vec3 p = GetTransform().LocalPosition();
  const float x0 = initialposition.x;
  const float z0 = initialposition.z;
  const bool done = p.x <= x0 - 6.0f;
  const bool begins =
      frente ? std::fabs(p.z) >= std::fabs(z0 - 25.0f) : std::fabs(p.z) >= z0 + 25.0f;
  if (done) cartype = CarObstacles::reto;
  if (begins && curve) {
    curve = false;
    if (eng::Animator* a = anim.Get()) a->SetTrigger("Left");
  }
}
