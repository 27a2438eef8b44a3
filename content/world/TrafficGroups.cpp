#include "content/world/TrafficGroups.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "content/world/RoadMeshes.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/world/CarRandomize.h"
#include "game/world/Playincontact.h"

namespace content {
namespace {

using road::SegmentType;
constexpr CarObstacles kReto = CarObstacles::reto;
constexpr CarObstacles kRight = CarObstacles::curvadireita;
constexpr CarObstacles kLeft = CarObstacles::curvaesquerda;
constexpr CarObstacles kStraightOrRight = CarObstacles::retoOUdireita;
constexpr CarObstacles kStraightOrLeft = CarObstacles::retoOUesquerda;

// Cars going the rider's way: frente, z from the segment's far end (negative).
CarPlan Ahead(int lane, float z, CarObstacles path) { return {lane, z, path, true, false}; }
// Oncoming cars, z from the segment's near end: backwards, or turned round by the flag.
CarPlan Oncoming(int lane, float z, CarObstacles path) { return {lane, z, path, false, false}; }
CarPlan OncomingTurned(int lane, float z) { return {lane, z, kReto, true, true}; }

// Lane changes of the cars going the rider's way begin 20 + 2|z| (right) or 25 + 2|z|
// (left) units after the hand-out, those of oncoming cars 2z + 25 after it: placed at these
// distances, most of them happen while the rider comes up to them. To the right only from
// lane 2 (it ends in lane 4), to the left from lanes 3 and 4 (one lane over), and for
// oncoming cars from lane 1 into lane 0. No other car of the group is near a changing car.
std::vector<CarPlan> BaseCars(PoolKind kind) {
  switch (kind) {
    case PoolKind::CidadeT2frente:
      return {Ahead(3, -170, kReto), Ahead(2, -80, kRight), Ahead(4, -30, kReto)};
    case PoolKind::CidadeT2back:
      return {Oncoming(1, 40, kLeft), OncomingTurned(0, 100), Oncoming(1, 160, kReto)};
    case PoolKind::CidadeT3frente:
      return {Ahead(2, -175, kReto), Ahead(3, -130, kReto), Ahead(2, -100, kStraightOrRight),
              Ahead(4, -60, kStraightOrLeft)};
    case PoolKind::CidadeT3back:
      return {Oncoming(0, 20, kReto), Oncoming(1, 55, kStraightOrLeft), OncomingTurned(0, 110),
              Oncoming(1, 165, kReto)};
    case PoolKind::Desertofrente:
      return {Ahead(4, -190, kReto), Ahead(3, -50, kLeft)};
    case PoolKind::Desertoback:
      return {Oncoming(1, 80, kReto), OncomingTurned(0, 190)};
    case PoolKind::PonteT1frente:
      return {Ahead(2, -150, kReto), Ahead(4, -70, kLeft), Ahead(3, -20, kReto)};
    case PoolKind::PonteT1back:
      return {Oncoming(1, 50, kLeft), Oncoming(0, 125, kReto)};
    case PoolKind::PonteT2frente:
      return {Ahead(3, -150, kStraightOrLeft), Ahead(4, -95, kReto),
              Ahead(2, -40, kStraightOrRight)};
    case PoolKind::Pontet2back:
      return {Oncoming(1, 45, kStraightOrLeft), Oncoming(0, 100, kReto), OncomingTurned(1, 150)};
    case PoolKind::LAST_OBJECT:
      break;
  }
  return {};
}

// A denser road for benchmarks: the cars again, shifted along the segment, each moved on
// until it keeps clear of the cars already in its lane.
void Repeat(std::vector<CarPlan>& cars, float length, bool front, int density) {
  const std::vector<CarPlan> base = cars;
  const float low = front ? -length + 3.0f : 3.0f;
  const float span = length - 6.0f;
  auto wrap = [&](float z) { return low + std::fmod(std::fmod(z - low, span) + span, span); };
  auto clear = [&](const CarPlan& c) {
    for (const CarPlan& other : cars) {
      if (other.lane == c.lane && std::fabs(other.z - c.z) < road::kCarLength + 1.6f) return false;
    }
    return true;
  };
  for (int k = 1; k < density; ++k) {
    for (CarPlan car : base) {
      car.z = wrap(car.z + span * static_cast<float>(k) / static_cast<float>(density));
      for (int tries = 0; tries < 40 && !clear(car); ++tries) car.z = wrap(car.z + 6.7f);
      if (clear(car)) cars.push_back(car);
    }
  }
}

const std::array<glm::vec4, 8> kPaints = {
    glm::vec4(0.70f, 0.08f, 0.06f, 1.0f), glm::vec4(0.05f, 0.20f, 0.60f, 1.0f),
    glm::vec4(0.85f, 0.85f, 0.80f, 1.0f), glm::vec4(0.10f, 0.45f, 0.15f, 1.0f),
    glm::vec4(0.90f, 0.55f, 0.05f, 1.0f), glm::vec4(0.08f, 0.08f, 0.09f, 1.0f),
    glm::vec4(0.45f, 0.45f, 0.50f, 1.0f), glm::vec4(0.55f, 0.10f, 0.45f, 1.0f)};

// The car's look, nose along +z of `body`: the painted body and the unlit lights.
void AddCarLook(eng::SceneObject& body, const glm::vec4& paint) {
  eng::Engine& engine = body.GetEngine();
  auto& hull = body.AddComponent<eng::MeshRenderer>();
  hull.shape = eng::Shape::Mesh;
  hull.mesh = CarBodyMesh(engine);
  hull.colour = paint;
  auto& lights = body.AddComponent<eng::MeshRenderer>();
  lights.shape = eng::Shape::Mesh;
  lights.mesh = CarLightsMesh(engine);
  lights.unlit = true;
}

// "Drive" while straight; "Right" and "Left" turn the body towards the lane change and
// back, over about the time the change takes.
void AddCarAnimator(eng::SceneObject& car, eng::SceneObject& body, const CarPlan& plan) {
  auto& anim = car.AddComponent<eng::Animator>();
  const float direction = DrivingDirection(plan);
  const float rest = direction > 0.0f ? 0.0f : 180.0f;
  const eng::Ref<eng::SceneObject> bodyRef(body);
  auto turn = [bodyRef, rest, direction](float sideways) {
    // The heading of the diagonal movement, as a turn of at most half a circle from rest.
    float delta = glm::degrees(std::atan2(0.5f * sideways, direction)) - rest;
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return [bodyRef, rest, delta](eng::Animator&, float t) {
      if (eng::SceneObject* b = bodyRef.Get()) {
        const float yaw = rest + delta * std::sin(3.14159265f * t);
        b->GetTransform().SetLocalRotation(eng::EulerDegrees({0.0f, yaw, 0.0f}));
      }
    };
  };
  // Right: 10 sideways (5 backwards) at half a unit per unit of travel; left: 6.
  const float rightTime = (plan.frente ? 20.0f : 10.0f) / CarObstacle::kSpeed;
  const float leftTime = 12.0f / CarObstacle::kSpeed;
  anim.AddState(eng::AnimatorStateDef("Drive"));
  eng::AnimatorStateDef right("Right", rightTime);
  right.pose = turn(1.0f);  // own +x
  anim.AddState(std::move(right));
  eng::AnimatorStateDef left("Left", leftTime);
  left.pose = turn(-1.0f);  // own -x
  anim.AddState(std::move(left));
  anim.AddTransition(eng::Animator::kAnyState, "Right", eng::AnimatorCondition::Trigger("Right"));
  anim.AddTransition(eng::Animator::kAnyState, "Left", eng::AnimatorCondition::Trigger("Left"));
  anim.AddTransition("Right", "Drive", eng::AnimatorCondition::Finished());
  anim.AddTransition("Left", "Drive", eng::AnimatorCondition::Finished());
}

eng::SceneObject& BuildCar(eng::SceneObject& group, const CarPlan& plan, int index) {
  eng::Engine& engine = group.GetEngine();
  eng::SceneObject& car = engine.CreateObject("Car" + std::to_string(index), &group);
  car.SetTag("Car");
  car.GetTransform().SetLocalPosition(
      {road::kLaneX[static_cast<std::size_t>(plan.lane)], 0.0f, plan.z});
  const float h = road::kCarHeight;
  car.AddComponent<eng::Collider>(
      glm::vec3(0.0f, h / 2.0f, 0.0f),
      glm::vec3(road::kCarTriggerWidth, h + 0.1f, road::kCarTriggerLength), true);
  car.AddComponent<eng::Collider>(glm::vec3(0.0f, h / 2.0f, 0.0f),
                                  glm::vec3(road::kCarWidth, h, road::kCarLength));
  auto& obstacle = car.AddComponent<CarObstacle>();
  obstacle.cartype = plan.path;
  obstacle.frente = plan.frente;
  obstacle._reverseDirection = plan.reverse;
  car.AddComponent<Playincontact>().audioID = road::kCarBumpSound;

  eng::SceneObject& body = engine.CreateObject("Body", &car);
  body.GetTransform().SetLocalRotation(
      eng::EulerDegrees({0.0f, DrivingDirection(plan) > 0.0f ? 0.0f : 180.0f, 0.0f}));
  AddCarLook(body, kPaints[static_cast<std::size_t>(index * 3 + plan.lane) % kPaints.size()]);
  AddCarAnimator(car, body, plan);
  return car;
}

}  // namespace

std::vector<PoolKind> TrafficKinds() {
  std::vector<PoolKind> kinds;
  for (int k = 0; k <= 9; ++k) kinds.push_back(static_cast<PoolKind>(k));
  return kinds;
}

road::SegmentType SegmentOfKind(PoolKind kind) {
  return static_cast<SegmentType>(static_cast<int>(kind) / 2);
}

bool IsFrontKind(PoolKind kind) { return static_cast<int>(kind) % 2 == 1; }

std::vector<CarPlan> TrafficCars(PoolKind kind, int density) {
  std::vector<CarPlan> cars = BaseCars(kind);
  if (density > 1) {
    Repeat(cars, road::SegmentLength(SegmentOfKind(kind)), IsFrontKind(kind), density);
  }
  return cars;
}

float DrivingDirection(const CarPlan& car) {
  const bool straight = car.path == CarObstacles::reto;
  const bool forwards = straight ? car.frente != car.reverse : car.frente;
  return forwards ? 1.0f : -1.0f;
}

eng::Prefab TrafficGroupPrefab(PoolKind kind, int density) {
  return {PoolKindName(kind), [kind, density](eng::SceneObject& root) {
            auto& randomize = root.AddComponent<CarRandomize>();
            int index = 0;
            for (const CarPlan& plan : TrafficCars(kind, density)) {
              randomize.cars.push_back(&BuildCar(root, plan, index++));
            }
          }};
}

}  // namespace content
