#include "app/AutopilotDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/run/CrabMovement.h"
#include "game/run/SensorScan.h"
#include "game/world/CarObstacle.h"
#include "game/world/ObjectPoolManager.h"

namespace zx {
namespace {

constexpr float kHorizon = 2.0f;        // seconds looked ahead
constexpr float kBikeHalfWidth = 0.4f;  // the bike's box
constexpr float kBikeHalfLength = 1.0f;
constexpr float kMargin = 0.35f;        // kept clear of a car's box, each way, if it can be
constexpr float kTouchRoom = 0.05f;     // closer than this to a car's box counts as a crash
constexpr int kSamples = 6;             // moments looked at while beside a car
constexpr float kLeftLimit = -12.3f;    // inside the rider's lane limits
constexpr float kRightLimit = 10.3f;
constexpr float kCandidateStep = 0.25f;
constexpr double kWheelieEvery = 6.0;   // seconds between two wheelies at most
constexpr float kLiftTo = 68.0f;        // degrees: well short of the crash at 81
constexpr float kLowerTo = 40.0f;

}  // namespace

void RideDriver::Reset() {
  cars_.clear();
  previous_.clear();
  time_ = 0.0;
  lastWheelie_ = 0.0;
  wheelie_ = Wheelie::Idle;
  pressed_ = false;
}

float RideDriver::Car::XAt(float t) const {
  if (lateral == 0.0f) return position.x + velocity.x * t;
  const float changing = std::clamp(t - beginsIn, 0.0f, (endX - position.x) / lateral);
  return position.x + lateral * changing;
}

void RideDriver::FindTraffic(eng::Engine& engine) {
  found_.clear();
  // The cars are those of the traffic groups that the pool has handed out to the road.
  if (!pool_) pool_ = engine.FindComponent<ObjectPoolManager>(true);
  const ObjectPoolManager* pool = pool_.Get();
  if (!pool) return;
  for (const auto& [kind, item] : pool->Pool()) {
    for (const eng::Ref<eng::SceneObject>& ref : item.activeObjects) {
      const eng::SceneObject* group = ref.Get();
      if (group && !group->IsDestroyPending()) group->GetComponentsInChildren(found_);
    }
  }
  // In the engine's order, as a look through every component would find them: the costs of
  // the paths add up car by car in the same order, to the same sums.
  std::sort(found_.begin(), found_.end(), [](const CarObstacle* a, const CarObstacle* b) {
    return a->LiveOrder() < b->LiveOrder();
  });
}

void RideDriver::SeeCars(eng::Engine& engine, float dt) {
  previous_.swap(cars_);
  cars_.clear();
  FindTraffic(engine);
  for (CarObstacle* obstacle : found_) {
    Car car;
    car.id = obstacle->Owner().Id();
    car.position = obstacle->GetTransform().Position();
    car.canPay = obstacle->GetPass();
    // The road's groups stand unturned and unscaled: the car's local x steps are the world's.
    const CarObstacle::LaneChange change = obstacle->UpcomingLaneChange();
    if (change.ahead) {
      car.beginsIn = change.travelToBegin / CarObstacle::kSpeed;
      car.lateral = change.sideways * CarObstacle::kSpeed;
      car.endX = car.position.x + (change.endX - obstacle->GetTransform().LocalPosition().x);
    }
    for (const auto& component : obstacle->Owner().Components()) {
      if (auto* box = dynamic_cast<eng::Collider*>(component.get()); box && box->IsTrigger()) {
        car.half = {box->Size().x * 0.5f, box->Size().z * 0.5f};
        car.position += box->Centre();
        break;
      }
    }
    for (const Car& before : previous_) {
      if (before.id == car.id && dt > 0.0f) car.velocity = (car.position - before.position) / dt;
    }
    cars_.push_back(car);
  }
}

float RideDriver::Cost(float target, float x0, float z0, float speed, bool& collision) const {
  const float lateral = 0.25f * speed;  // touch steering, units per second
  auto xAt = [&](float t) { return x0 + std::clamp(target - x0, -lateral * t, lateral * t); };
  float cost = 0.05f * std::fabs(target - x0);
  float firstHit = kHorizon + 1.0f;
  for (const Car& car : cars_) {
    // When the bike and the car overlap along the road.
    const float closing = speed - car.velocity.z;
    const float dz = car.position.z - z0;
    const float reach = car.half.y + kBikeHalfLength + kMargin;
    float t1 = 0.0f;
    float t2 = kHorizon;
    if (std::fabs(closing) < 1e-3f) {
      if (std::fabs(dz) > reach) continue;
    } else {
      t1 = (dz - reach) / closing;
      t2 = (dz + reach) / closing;
      if (t1 > t2) std::swap(t1, t2);
      t1 = std::max(t1, 0.0f);
      t2 = std::min(t2, kHorizon);
      if (t1 > t2) continue;
    }
    bool paid = false;
    float tightest = kMargin;  // the least room to spare beside the car, within the margin
    for (int i = 0; i <= kSamples; ++i) {
      const float t = t1 + (t2 - t1) * static_cast<float>(i) / static_cast<float>(kSamples);
      const float gap = std::fabs(xAt(t) - car.XAt(t));
      const float room = gap - (car.half.x + kBikeHalfWidth);
      const bool level = std::fabs(dz - closing * t) < car.half.y + kBikeHalfLength + kMargin / 2;
      if (level && room < kTouchRoom) {
        collision = true;
        firstHit = std::min(firstHit, t);
      } else if (room < kMargin) {
        tightest = std::min(tightest, room);
      } else if (car.canPay && !paid) {
        // The sensor's ray measures from the bike's centre to the car's side.
        const bool onRight = car.position.x > xAt(t);
        const float limit = onRight ? SensorScan::kCarRight : SensorScan::kCarLeft;
        if (gap - car.half.x < limit - 0.3f) paid = true;
      }
    }
    // Close is allowed, at a price: a path that keeps its margin wins over one that does not.
    cost += 20.0f * (kMargin - tightest) / kMargin;
    if (paid) cost -= 3.0f;
  }
  if (collision) cost += 1000.0f + 100.0f * (kHorizon + 1.0f - firstHit);
  return cost;
}

void RideDriver::WheelieStep(const CrabMovement& rider, bool clear, Command& command) {
  const float pitch = rider.PitchDegrees();
  switch (wheelie_) {
    case Wheelie::Idle:
      if (!clear || rider.brake || time_ - lastWheelie_ < kWheelieEvery) return;
      wheelie_ = Wheelie::Lift;
      break;
    case Wheelie::Lift:
      if (!clear || pitch >= kLiftTo || rider.cooldownshift <= 0.0f) wheelie_ = Wheelie::Drop;
      break;
    case Wheelie::Drop:
      if (!clear) {
        wheelie_ = Wheelie::Settle;
      } else if (pitch <= kLowerTo) {
        // A press now pays once the cool-down has run out; then the bike comes down.
        wheelie_ = rider.cooldownshift <= 0.0f ? Wheelie::Settle : Wheelie::Lift;
        if (wheelie_ == Wheelie::Settle) {
          command.wheelie = true;  // the paying press, for one frame
          return;
        }
      }
      break;
    case Wheelie::Settle:
      if (pitch <= 0.5f) {
        wheelie_ = Wheelie::Idle;
        lastWheelie_ = time_;
      }
      break;
  }
  command.wheelie = wheelie_ == Wheelie::Lift;
}

RideDriver::Command RideDriver::Decide(eng::Engine& engine, const CrabMovement& rider, bool cut) {
  const float dt = engine.GetTime().deltaTime;
  time_ += dt;
  Command command;
  if (cut) {
    command.wheelie = true;
    return command;
  }
  SeeCars(engine, dt);
  const glm::vec3 at = rider.GetTransform().Position();
  const float speed = std::max(rider.speed, 1.0f);

  float best = kLeftLimit;
  float bestCost = 1e30f;
  bool bestHits = false;
  for (float target = kLeftLimit; target <= kRightLimit; target += kCandidateStep) {
    bool hits = false;
    const float cost = Cost(target, at.x, at.z, speed, hits);
    if (cost < bestCost) {
      bestCost = cost;
      best = target;
      bestHits = hits;
    }
  }
  bool straightHits = false;
  Cost(at.x, at.x, at.z, speed, straightHits);

  // Steer unless already there (within about one frame's sideways step).
  const float deadband = std::max(0.15f, 0.6f * 0.25f * speed * dt);
  if (best > at.x + deadband) command.steer = 1;
  if (best < at.x - deadband) command.steer = -1;
  command.brake = bestHits;

  // A wheelie only straight on, with nothing to hit ahead.
  const bool clear = !straightHits && command.steer == 0 && !command.brake;
  WheelieStep(rider, clear, command);
  if (command.wheelie || wheelie_ == Wheelie::Drop) command.steer = 0;
  return command;
}

}  // namespace zx
