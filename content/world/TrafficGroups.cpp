#include "content/world/TrafficGroups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "content/world/TrafficRedraw.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/world/CarRandomize.h"
#include "game/world/Playincontact.h"

namespace content {
namespace {

using road::SegmentType;
constexpr CarObstacles kRight = CarObstacles::curvadireita;
constexpr CarObstacles kLeft = CarObstacles::curvaesquerda;
constexpr CarObstacles kStraightOrRight = CarObstacles::retoOUdireita;
constexpr CarObstacles kStraightOrLeft = CarObstacles::retoOUesquerda;

// How far a straight car may stand from its place, either way: still within reach of every
// rider between it and the next place (RoadLayout.h).
constexpr float kPlaceJitter = 0.1f;
// Cars keep this far from the ends of their segment.
constexpr float kEndMargin = 8.0f;
// Cars of the rider's way keep at least this far back from their segment's far end: the
// segment goes back to the pool, and its cars with it, when the rider is half way along the
// next one; by then a car that started nearer the far end has driven on out of reach of a
// Scooter at top speed (15 units per second for the 800 units the rider rides meanwhile).
constexpr float kFrontFromFarEnd = 100.0f;

// Which of road::kCoveredX each kind's straight cars hold: the first two segments of the
// cycle hold every place of the rider's way, the first three every oncoming place, and the
// cycle holds each place twice.
std::vector<int> PlaceIndices(PoolKind kind) {
  switch (kind) {
    case PoolKind::CidadeT2frente: return {3, 5, 7};
    case PoolKind::CidadeT2back: return {0, 2};
    case PoolKind::CidadeT3frente: return {4, 6, 8};
    case PoolKind::CidadeT3back: return {1};
    case PoolKind::Desertofrente: return {3, 6};
    case PoolKind::Desertoback: return {0, 1, 2};
    case PoolKind::PonteT1frente: return {4, 7};
    case PoolKind::PonteT1back: return {0, 2};
    case PoolKind::PonteT2frente: return {5, 8};
    case PoolKind::Pontet2back: return {1};
    case PoolKind::LAST_OBJECT: break;
  }
  return {};
}

// A model: compacts and saloons most of the time, now and then a van.
int DrawModel(eng::Random& random) {
  const int roll = random.Range(0, 10);
  return roll < 4 ? 0 : roll < 8 ? 1 : 2;
}

float Near(eng::Random& random, float x, float spread) { return x + random.Range(-spread, spread); }

// A car that keeps within `drift` of `anchor` sideways; where exactly is drawn with the rest
// of its look (DrawLook).
CarPlan KeepingTo(float anchor, float drift, CarObstacles path = CarObstacles::reto) {
  CarPlan car;
  car.anchor = anchor;
  car.drift = drift;
  car.path = path;
  return car;
}

// An extra car of the rider's way: one that changes lanes (always, or as its first frame
// draws it), or now and then one that keeps its lane. To the right only from lane 2 (it
// ends in lane 4), to the left from lanes 3 and 4 (it ends over the next line but one).
CarPlan ExtraAhead(eng::Random& random) {
  auto lane = [&](int from) { return road::kLaneX[static_cast<std::size_t>(random.Range(from, 5))]; };
  switch (random.Range(0, 5)) {
    case 0: return KeepingTo(road::kLaneX[2], 0.3f, kRight);
    case 1: return KeepingTo(road::kLaneX[2], 0.3f, kStraightOrRight);
    case 2: return KeepingTo(lane(3), 0.3f, kLeft);
    case 3: return KeepingTo(lane(3), 0.3f, kStraightOrLeft);
    default: return KeepingTo(lane(2), 0.8f);
  }
}

// An extra oncoming car: one from lane 1 that moves over to the road's left edge, or one
// turned round, driving backwards along its own axis. All keep right of road::kLastOncomingX.
CarPlan ExtraOncoming(eng::Random& random) {
  CarPlan car;
  switch (random.Range(0, 3)) {
    case 0: car = KeepingTo(-6.05f, 0.15f, kLeft); break;
    case 1: car = KeepingTo(-6.05f, 0.15f, kStraightOrLeft); break;
    default:
      car = KeepingTo(random.Range(0, 2) == 0 ? -11.0f : -6.4f, 0.5f);
      car.frente = true;
      car.reverse = true;
      return car;
  }
  car.frente = false;
  return car;
}

const std::array<glm::vec4, 8> kPaints = {
    glm::vec4(0.70f, 0.08f, 0.06f, 1.0f), glm::vec4(0.05f, 0.20f, 0.60f, 1.0f),
    glm::vec4(0.85f, 0.85f, 0.80f, 1.0f), glm::vec4(0.10f, 0.45f, 0.15f, 1.0f),
    glm::vec4(0.90f, 0.55f, 0.05f, 1.0f), glm::vec4(0.08f, 0.08f, 0.09f, 1.0f),
    glm::vec4(0.45f, 0.45f, 0.50f, 1.0f), glm::vec4(0.55f, 0.10f, 0.45f, 1.0f)};

// The most cars of a shipped group: three places and two extra cars.
constexpr std::size_t kMostCars = 5;

// Spreads the cars along their stretch of the segment (front groups: back from the far
// end, z negative; back groups: on from the near end), in a drawn order, each at least
// kGroupSpacing from the next. Allocates nothing: it also runs as a copy is handed out.
void PlaceAlong(std::vector<CarPlan>& cars, float length, bool front, eng::Random& random) {
  const std::size_t n = std::min(cars.size(), kMostCars);
  if (n == 0) return;
  const float nearest = front ? kFrontFromFarEnd : kEndMargin;
  const float spaced = road::kGroupSpacing * static_cast<float>(n - 1);
  const float room = std::max(0.0f, length - kEndMargin - nearest - spaced);
  std::array<float, kMostCars> slack{};
  for (std::size_t i = 0; i < n; ++i) slack[i] = random.Range(0.0f, room);
  std::sort(slack.begin(), slack.begin() + static_cast<std::ptrdiff_t>(n));
  // The places in a drawn order (Fisher-Yates on the generator's integers): the i-th car
  // takes the order[i]-th place.
  std::array<std::size_t, kMostCars> order{};
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  for (std::size_t i = n; i > 1; --i) {
    std::swap(order[i - 1], order[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = order[i];
    const float along = nearest + slack[at] + road::kGroupSpacing * static_cast<float>(at);
    cars[i].z = front ? -along : along;
  }
}

// Where exactly each car keeps to sideways, its model and its paint.
void DrawLook(std::vector<CarPlan>& cars, eng::Random& random, bool sideways) {
  for (CarPlan& car : cars) {
    if (sideways) car.x = Near(random, car.anchor, car.drift);
    car.model = DrawModel(random);
    car.paint = random.Range(0, static_cast<int>(kPaints.size()));
  }
}

// A denser road for benchmarks: the cars again, shifted along the segment, each moved on
// until it keeps clear of the cars already beside it.
void Repeat(std::vector<CarPlan>& cars, float length, bool front, int density) {
  const std::vector<CarPlan> base = cars;
  const float low = front ? -length + 3.0f : 3.0f;
  const float span = length - 6.0f;
  auto wrap = [&](float z) { return low + std::fmod(std::fmod(z - low, span) + span, span); };
  auto clear = [&](const CarPlan& c) {
    for (const CarPlan& other : cars) {
      const bool beside = std::fabs(other.x - c.x) < road::kCarWidth + 0.2f;
      if (beside && std::fabs(other.z - c.z) < road::kCarModels[2].length + 1.6f) return false;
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

// A car of the group, as its plan has it; its parts that a later draw changes.
GroupCar BuildCar(eng::SceneObject& group, const CarPlan& plan, int index,
                  const CarModelMeshes& meshes) {
  eng::Engine& engine = group.GetEngine();
  eng::SceneObject& car = engine.CreateObject("Car" + std::to_string(index), &group);
  car.SetTag("Car");
  car.GetTransform().SetLocalPosition({plan.x, 0.0f, plan.z});
  GroupCar parts;
  // Sized to the car's model by DressCar.
  parts.trigger = car.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(1.0f), true);
  parts.solid = car.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(1.0f));
  auto& obstacle = car.AddComponent<CarObstacle>();
  obstacle.cartype = plan.path;
  obstacle.frente = plan.frente;
  obstacle._reverseDirection = plan.reverse;
  parts.obstacle = obstacle;
  car.AddComponent<Playincontact>().audioID = road::kCarBumpSound;

  // The look, nose along +z of the body: the painted hull and the unlit lights.
  eng::SceneObject& body = engine.CreateObject("Body", &car);
  body.GetTransform().SetLocalRotation(
      eng::EulerDegrees({0.0f, DrivingDirection(plan) > 0.0f ? 0.0f : 180.0f, 0.0f}));
  auto& hull = body.AddComponent<eng::MeshRenderer>();
  hull.shape = eng::Shape::Mesh;
  parts.hull = hull;
  auto& lights = body.AddComponent<eng::MeshRenderer>();
  lights.shape = eng::Shape::Mesh;
  lights.unlit = true;
  parts.lights = lights;
  DressCar(parts, plan, meshes);
  // Only a car that may change lanes turns its body to it: straight cars need no animator.
  if (plan.path != CarObstacles::reto) AddCarAnimator(car, body, plan);
  return parts;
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

std::vector<float> CoveredPlaces(PoolKind kind) {
  std::vector<float> places;
  for (int i : PlaceIndices(kind)) places.push_back(road::kCoveredX[static_cast<std::size_t>(i)]);
  return places;
}

std::vector<CarPlan> TrafficCars(PoolKind kind, eng::Random& random, int density) {
  const bool front = IsFrontKind(kind);
  std::vector<CarPlan> cars;
  for (float place : CoveredPlaces(kind)) {
    CarPlan car = KeepingTo(place, kPlaceJitter);
    car.frente = front;
    cars.push_back(car);
  }
  // Front groups: one or two extra cars; back groups, which hold more places: up to one.
  const int extras = front ? random.Range(1, 3) : random.Range(0, 2);
  for (int i = 0; i < extras; ++i) {
    cars.push_back(front ? ExtraAhead(random) : ExtraOncoming(random));
  }
  RedrawTraffic(kind, cars, random);
  if (density > 1) {
    Repeat(cars, road::SegmentLength(SegmentOfKind(kind)), front, density);
  }
  return cars;
}

void RedrawTraffic(PoolKind kind, std::vector<CarPlan>& cars, eng::Random& random,
                   bool places) {
  DrawLook(cars, random, places);
  if (places) PlaceAlong(cars, road::SegmentLength(SegmentOfKind(kind)), IsFrontKind(kind), random);
}

glm::vec4 CarPaint(int paint) {
  return kPaints[static_cast<std::size_t>(paint) % kPaints.size()];
}

float DrivingDirection(const CarPlan& car) {
  const bool straight = car.path == CarObstacles::reto;
  const bool forwards = straight ? car.frente != car.reverse : car.frente;
  return forwards ? 1.0f : -1.0f;
}

float FinalX(const CarPlan& car) {
  switch (car.path) {
    case CarObstacles::curvadireita:
    case CarObstacles::retoOUdireita:
      // Done once |x| reaches x0 + 10, which from x0 <= -5 it already has; an oncoming car's
      // change to the right never begins (it would need to drive up the road).
      return car.frente && car.x > -5.0f ? car.x + 10.0f : car.x;
    case CarObstacles::curvaesquerda:
    case CarObstacles::retoOUesquerda:
      return car.x - 6.0f;
    case CarObstacles::reto:
      break;
  }
  return car.x;
}

eng::Prefab TrafficGroupPrefab(PoolKind kind, int density) {
  return {PoolKindName(kind), [kind, density](eng::SceneObject& root) {
            eng::Engine& engine = root.GetEngine();
            auto& randomize = root.AddComponent<CarRandomize>();
            auto& redraw = root.AddComponent<TrafficRedraw>();
            redraw.kind = kind;
            redraw.redrawPlaces = density <= 1;
            redraw.meshes = LookUpCarModelMeshes(engine);
            redraw.plans = TrafficCars(kind, engine.GetRandom(), density);
            int index = 0;
            for (const CarPlan& plan : redraw.plans) {
              redraw.cars.push_back(BuildCar(root, plan, index++, redraw.meshes));
              randomize.cars.push_back(redraw.cars.back().obstacle->Owner());
            }
          }};
}

}  // namespace content
