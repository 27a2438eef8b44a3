// The road's scene data: the ten traffic templates, the five segment types, the road as
// the game scene builds it, and rides along it at the bike speeds that check the traffic
// is fair (never a wall across the lanes) and dense enough to pay near misses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/world/Road.h"
#include "content/world/RoadLayout.h"
#include "content/world/RoadSegments.h"
#include "content/world/TrafficGroups.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/run/GameManager.h"
#include "game/world/CarInstantiator.h"
#include "game/world/CarObstacle.h"
#include "game/world/CarRandomize.h"
#include "game/world/MapComponent.h"
#include "game/world/MapDivision.h"
#include "game/world/MapInstantiator.h"
#include "game/world/ObjectPoolManager.h"
#include "game/world/Playincontact.h"

namespace {

namespace road = content::road;
using content::CarPlan;

struct Colliders {
  const eng::Collider* trigger = nullptr;
  const eng::Collider* solid = nullptr;
};

Colliders CollidersOf(const eng::SceneObject& object) {
  Colliders c;
  for (const auto& component : object.Components()) {
    if (auto* collider = dynamic_cast<const eng::Collider*>(component.get())) {
      (collider->IsTrigger() ? c.trigger : c.solid) = collider;
    }
  }
  return c;
}

// --- Traffic templates ---------------------------------------------------------------

TEST(RoadTraffic, TenTemplatesNamedExactlyAsTheirKinds) {
  const std::vector<PoolKind> kinds = content::TrafficKinds();
  ASSERT_EQ(kinds.size(), 10u);
  std::set<std::string> names;
  for (PoolKind kind : kinds) names.insert(content::TrafficGroupPrefab(kind).name);
  EXPECT_EQ(names,
            (std::set<std::string>{"CidadeT2back", "CidadeT2frente", "CidadeT3back",
                                   "CidadeT3frente", "Desertoback", "Desertofrente", "PonteT1back",
                                   "PonteT1frente", "Pontet2back", "PonteT2frente"}));
}

TEST(RoadTraffic, EveryGroupHoldsArmedCarsTaggedCar) {
  eng::Engine engine;
  for (PoolKind kind : content::TrafficKinds()) {
    SCOPED_TRACE(PoolKindName(kind));
    eng::SceneObject& group = engine.Instantiate(content::TrafficGroupPrefab(kind));
    const auto* randomize = group.GetComponent<CarRandomize>();
    ASSERT_NE(randomize, nullptr);
    std::vector<const eng::SceneObject*> listed;
    for (const auto& car : randomize->cars) listed.push_back(car.Get());
    std::vector<const eng::SceneObject*> children;
    for (const auto& child : group.Children()) children.push_back(child.get());
    EXPECT_EQ(listed, children);
    EXPECT_GE(children.size(), content::CoveredPlaces(kind).size());
    EXPECT_LE(children.size(), content::CoveredPlaces(kind).size() + 3);
    for (const eng::SceneObject* car : children) {
      EXPECT_EQ(car->Tag(), "Car");
      EXPECT_NE(car->GetComponent<CarObstacle>(), nullptr);
      // A car at its group's origin would never be put back in its place.
      EXPECT_NE(car->GetTransform().LocalPosition(), glm::vec3(0.0f));
      const Colliders c = CollidersOf(*car);
      ASSERT_NE(c.trigger, nullptr);
      ASSERT_NE(c.solid, nullptr);
      // Longer than the rider's 1.9 units a frame at top speed: never stepped through.
      EXPECT_GT(c.trigger->Size().z, 115.0f / 60.0f);
      EXPECT_GT(c.trigger->Size().z, c.solid->Size().z);
      EXPECT_FLOAT_EQ(c.trigger->Size().x, road::kCarTriggerWidth);
      // A car that may change lanes turns its body towards the change.
      const auto* animator = car->GetComponent<eng::Animator>();
      if (car->GetComponent<CarObstacle>()->cartype != CarObstacles::reto) {
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->HasState("Right"));
        EXPECT_TRUE(animator->HasState("Left"));
      }
      ASSERT_NE(car->GetComponent<Playincontact>(), nullptr);
      EXPECT_EQ(car->GetComponent<Playincontact>()->audioID, "gp_car");
    }
  }
}

// The copies of a kind drawn for many seeds, each as the pool made it and then as a later
// hand-out draws it again.
template <class Fn>
void ForManySeeds(Fn each) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    eng::Random random(seed);
    for (PoolKind kind : content::TrafficKinds()) {
      SCOPED_TRACE(std::string(PoolKindName(kind)) + " seed " + std::to_string(seed));
      std::vector<CarPlan> cars = content::TrafficCars(kind, random);
      each(kind, cars);
      SCOPED_TRACE("drawn again");
      content::RedrawTraffic(kind, cars, random);
      each(kind, cars);
    }
  }
}

TEST(RoadTraffic, CarsKeepToTheirSideOfTheRoadAndNoTwoOfAGroupAreEverSideBySide) {
  ForManySeeds([](PoolKind kind, const std::vector<CarPlan>& cars) {
    const bool front = content::IsFrontKind(kind);
    const float length = road::SegmentLength(content::SegmentOfKind(kind));
    for (const CarPlan& car : cars) {
      const float x0 = car.x;
      const float x1 = content::FinalX(car);
      EXPECT_EQ(content::DrivingDirection(car), front ? 1.0f : -1.0f);
      const float half = road::kCarModels[static_cast<std::size_t>(car.model)].length / 2.0f;
      if (front) {
        EXPECT_GT(car.z - half, -length);
        EXPECT_LT(car.z + half, 0.0f);
        // Never into the oncoming lanes, and the other way round.
        EXPECT_GE(std::min(x0, x1), road::kFirstOwnWayX - 1e-4f);
      } else {
        EXPECT_GT(car.z - half, 0.0f);
        EXPECT_LT(car.z + half, length);
        EXPECT_LE(std::max(x0, x1), road::kLastOncomingX + 1e-4f);
      }
      EXPECT_GE(std::min(x0, x1) - road::kCarTriggerWidth / 2.0f, road::kRoadLeft);
      EXPECT_LE(std::max(x0, x1) + road::kCarTriggerWidth / 2.0f, road::kRoadRight);
      // They all drive the same way at the same speed, so this spacing holds for good.
      for (const CarPlan& other : cars) {
        if (&other == &car) continue;
        EXPECT_GE(std::fabs(other.z - car.z), road::kGroupSpacing - 1e-3f);
      }
    }
  });
}

// The rider's reach: a bike's box (0.4 each side of its centre) touches a car's trigger when
// their centres are closer than this sideways.
constexpr float kTouchReach = 0.4f + road::kCarTriggerWidth / 2.0f;

TEST(RoadTraffic, StraightCarsHoldEveryPlaceBetweenTheLaneLimitsTwicePerCycle) {
  for (float x = road::kRiderLeft; x <= road::kRiderRight + 1e-3f; x += 0.5f) {
    int holders = 0;
    for (PoolKind kind : content::TrafficKinds()) {
      for (float place : content::CoveredPlaces(kind)) {
        // With a margin wider than the car's own drift off its place.
        if (std::fabs(place - x) <= kTouchReach - 0.3f + 1e-4f) ++holders;
      }
    }
    EXPECT_GE(holders, 2) << "x " << x;
  }
  // Every copy has a straight car on each place of its kind, close enough to keep the reach.
  ForManySeeds([](PoolKind kind, const std::vector<CarPlan>& cars) {
    for (float place : content::CoveredPlaces(kind)) {
      const bool held = std::any_of(cars.begin(), cars.end(), [&](const CarPlan& car) {
        return car.path == CarObstacles::reto && std::fabs(car.x - place) <= 0.1f + 1e-4f;
      });
      EXPECT_TRUE(held) << place;
    }
  });
}

TEST(RoadTraffic, EveryPathKindModelAndBothDirectionsAppearAndSeedsDrawDifferentCopies) {
  std::set<CarObstacles> paths;
  std::set<bool> frente;
  std::set<int> models;
  bool reversed = false;
  ForManySeeds([&](PoolKind, const std::vector<CarPlan>& cars) {
    for (const CarPlan& car : cars) {
      paths.insert(car.path);
      frente.insert(car.frente);
      models.insert(car.model);
      reversed = reversed || car.reverse;
    }
  });
  EXPECT_EQ(paths.size(), 5u);
  EXPECT_EQ(frente.size(), 2u);
  EXPECT_EQ(models.size(), road::kCarModels.size());
  EXPECT_TRUE(reversed);

  auto draw = [](std::uint64_t seed) {
    eng::Random random(seed);
    std::vector<float> places;
    for (PoolKind kind : content::TrafficKinds()) {
      for (const CarPlan& car : content::TrafficCars(kind, random)) places.push_back(car.z);
    }
    return places;
  };
  EXPECT_EQ(draw(5), draw(5));
  EXPECT_NE(draw(5), draw(6));
}

TEST(RoadTraffic, ADenserRoadRepeatsTheCarsWithoutStackingThem) {
  eng::Random random(3);
  for (PoolKind kind : content::TrafficKinds()) {
    SCOPED_TRACE(PoolKindName(kind));
    const std::vector<CarPlan> cars = content::TrafficCars(kind, random, 10);
    EXPECT_GE(cars.size(), 5u * content::CoveredPlaces(kind).size());
    for (std::size_t i = 0; i < cars.size(); ++i) {
      for (std::size_t j = i + 1; j < cars.size(); ++j) {
        if (std::fabs(cars[i].x - cars[j].x) < road::kCarWidth) {
          EXPECT_GE(std::fabs(cars[i].z - cars[j].z), road::kCarModels[2].length);
        }
      }
    }
  }
}

// --- Segments ------------------------------------------------------------------------

TEST(RoadSegments, EachTypeHasItsMarkersSpawnerAndDivisions) {
  eng::Engine engine;
  for (road::SegmentType type : road::kCycle) {
    SCOPED_TRACE(road::SegmentName(type));
    eng::SceneObject& segment = engine.Instantiate(content::SegmentPrefab(type));
    const float length = road::SegmentLength(type);
    const auto* map = segment.GetComponent<MapComponent>();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->LOCALDOPROXIMOBLOCO);
    EXPECT_EQ(map->LOCALDOPROXIMOBLOCO->GetTransform().LocalPosition(), glm::vec3(0, 0, length));
    const CarInstantiator* spawner = map->GetCarinstantiator();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->idbloco, static_cast<int>(type));
    ASSERT_EQ(spawner->fwdCarsArray.size(), 1u);
    ASSERT_EQ(spawner->backCarsArray.size(), 1u);
    EXPECT_EQ(spawner->fwdCarsArray[0]->GetTransform().LocalPosition().z, length);
    EXPECT_EQ(spawner->backCarsArray[0]->GetTransform().LocalPosition().z, 0.0f);

    int divisions = 0;
    int water = 0;
    for (const auto& child : segment.Children()) {
      if (child->GetComponent<MapDivision>()) {
        ++divisions;
        EXPECT_EQ(child->Layer(), eng::kIgnoreRaycastLayer);
        const Colliders c = CollidersOf(*child);
        ASSERT_NE(c.trigger, nullptr);
        EXPECT_GT(c.trigger->Size().z, 2.0f * 115.0f / 60.0f);
        EXPECT_GT(c.trigger->Size().x, road::kRoadRight - road::kRoadLeft);
      }
      if (child->CompareTag("agua")) {
        ++water;
        EXPECT_EQ(child->Layer(), eng::kIgnoreRaycastLayer);
        ASSERT_NE(CollidersOf(*child).trigger, nullptr);
        // Beside the deck, never over the lanes.
        const eng::OrientedBox box = CollidersOf(*child).trigger->WorldBox();
        const float inner = std::fabs(box.centre.x + 1.0f) - box.halfExtents.x;
        EXPECT_GT(inner, road::kRoadRight - road::kRoadLeft - 12.0f);
      }
    }
    EXPECT_EQ(divisions, 1);
    const bool bridge = type == road::SegmentType::PonteT1 || type == road::SegmentType::PonteT2;
    EXPECT_EQ(water, bridge ? 2 : 0);
  }
}

// --- The road in a scene -------------------------------------------------------------

class RoadSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameManager::gamecontroller = GameController::play;
    engine.Scenes().Add("Ride", [this](eng::Engine& e) { parts = content::BuildRoad(e); });
    engine.LoadScene("Ride");
    engine.Step();  // the scene comes at the end of this frame
    engine.Step();  // its first frame
  }
  void TearDown() override { GameManager::gamecontroller = GameController::pause; }

  // Rides the object tagged "Map" along +z at `speed` for `seconds`, calling `each` every
  // frame.
  template <class Fn>
  void Ride(float speed, double seconds, Fn each) {
    for (std::uint64_t i = eng::Time::FramesFor(seconds); i > 0; --i) {
      parts.tracker->GetTransform().Translate({0.0f, 0.0f, speed / 60.0f});
      engine.Step();
      each();
    }
  }
  eng::Engine engine;
  content::RoadParts parts;
};

TEST_F(RoadSceneTest, BuildsOnePoolThatLaterLoadsKeep) {
  ASSERT_NE(parts.pool, nullptr);
  EXPECT_EQ(parts.pool->Pool().size(), 10u);
  EXPECT_EQ(parts.pool->CopyCount(), 10u);
  ObjectPoolManager* first = parts.pool;
  engine.LoadScene("Ride");
  engine.Step();
  EXPECT_EQ(parts.pool, first);
  std::vector<ObjectPoolManager*> pools;
  engine.FindComponents(pools, true);
  EXPECT_EQ(pools.size(), 1u);
  EXPECT_EQ(first->CopyCount(), 10u);
}

TEST_F(RoadSceneTest, TheCycleRunsThroughTheFiveTypesAndTheTrackerMeetsOnlyDivisions) {
  ASSERT_EQ(parts.cycle.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(parts.cycle[i]->GetComponent<MapComponent>()->GetCarinstantiator()->idbloco,
              static_cast<int>(i));
    EXPECT_FALSE(parts.cycle[i]->ActiveSelf());
  }
  EXPECT_EQ(parts.streamer->GetListmaps().front().Get(), parts.start);
  EXPECT_EQ(parts.tracker->Tag(), "Map");
  eng::PhysicsWorld& physics = eng::PhysicsWorld::Of(engine);
  // The rider's sensor looks sideways from about where the tracker is (beside it while
  // steering, and up to a unit above the bike's origin): it must see past it.
  parts.tracker->GetTransform().SetPosition({-1.0f, 0.5f, -50.0f});
  physics.SyncTransforms();
  eng::RayHit hit;
  for (float side : {1.0f, -1.0f}) {
    for (float height : {0.5f, 1.0f, 1.5f}) {
      const glm::vec3 origin{-1.0f - side * 0.7f, height, -50.0f};
      EXPECT_FALSE(physics.RayCast(origin, {side, 0.0f, 0.0f}, hit)) << height;
    }
  }
  for (int layer = 0; layer < eng::kLayerCount; ++layer) {
    EXPECT_EQ(physics.LayersCollide(road::kRoadTrackerLayer, layer),
              layer == eng::kIgnoreRaycastLayer);
  }
}

TEST_F(RoadSceneTest, TheStartPlacesThreeSegmentsAheadBeforeTheFirstCheckDrops) {
  Ride(60.0f, 2.5, [] {});  // past the three divisions of the start at z 20, 70 and 120
  EXPECT_EQ(parts.streamer->GetListmaps().size(), 4u);
  EXPECT_TRUE(parts.start->ActiveSelf());
  EXPECT_FLOAT_EQ(parts.cycle[2]->GetTransform().Position().z, 200.0f + 200.0f + 200.0f);
}

// A wall: for some stretch of road of a car's length just ahead of the rider, the cars
// there leave no place between the rider's lane limits where a bike (0.4 to each side of
// its centre) passes with a unit to spare on both sides. A car in each of the five lanes
// side by side is a wall.
bool WallAhead(const std::vector<CarObstacle*>& cars, float fromZ, float toZ) {
  struct Span {
    float left, right;
  };
  std::vector<Span> spans;
  for (float z = fromZ; z < toZ; z += 2.0f) {
    spans.clear();
    for (const CarObstacle* car : cars) {
      if (!car->Owner().ActiveInHierarchy()) continue;
      const glm::vec3 p = car->GetTransform().Position();
      if (p.z + road::kCarTriggerLength / 2.0f < z ||
          p.z - road::kCarTriggerLength / 2.0f > z + 6.0f) {
        continue;
      }
      const float half = road::kCarTriggerWidth / 2.0f + 0.4f + 1.0f;
      spans.push_back({p.x - half, p.x + half});
    }
    std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.left < b.left; });
    float open = road::kRiderLeft;  // the leftmost place not yet blocked
    for (const Span& s : spans) {
      if (s.left > open) break;
      open = std::max(open, s.right);
    }
    if (open >= road::kRiderRight) return true;
  }
  return false;
}

TEST(RoadWallCheck, SeesCarsAcrossEveryLaneAndAGapBetweenThem) {
  eng::Engine engine;
  std::vector<CarObstacle*> cars;
  for (float x : road::kLaneX) {
    eng::SceneObject& car = engine.CreateObject("car");
    car.GetTransform().SetPosition({x, 0.0f, 50.0f});
    cars.push_back(&car.AddComponent<CarObstacle>());
  }
  EXPECT_TRUE(WallAhead(cars, 0.0f, 100.0f));
  EXPECT_FALSE(WallAhead(cars, 60.0f, 100.0f));  // behind the stretch looked at
  cars[3]->Owner().GetTransform().SetPosition({road::kLaneX[3], 0.0f, 70.0f});
  EXPECT_FALSE(WallAhead(cars, 0.0f, 100.0f));  // one of them further on: a way through
}

class RoadRideTest : public RoadSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(RoadRideTest, NeverAWallAndACarToPassEvery80UnitsOfRoad) {
  const float speed = GetParam();
  std::vector<CarObstacle*> cars;
  engine.FindComponents(cars, true);
  int walls = 0;
  int offRoad = 0;
  std::size_t mostListed = 0;
  int frame = 0;
  // How often the rider comes level with a car: a car ahead of it one frame and not the next.
  int passes = 0;
  std::vector<float> ahead(cars.size(), 0.0f);
  Ride(speed, 120.0, [&] {
    ++frame;
    mostListed = std::max(mostListed, parts.streamer->GetListmaps().size());
    const float riderZ = parts.tracker->GetTransform().Position().z;
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const CarObstacle* car = cars[i];
      if (!car->Owner().ActiveInHierarchy()) {
        ahead[i] = 0.0f;
        continue;
      }
      const glm::vec3 p = car->GetTransform().Position();
      if (p.x - road::kCarWidth / 2.0f < road::kRoadLeft - 0.01f ||
          p.x + road::kCarWidth / 2.0f > road::kRoadRight + 0.01f) {
        ++offRoad;
      }
      const float relative = p.z - riderZ;
      if (ahead[i] > 0.0f && relative <= 0.0f) ++passes;
      ahead[i] = relative;
    }
    if (frame % 6 == 0 && WallAhead(cars, riderZ + 5.0f, riderZ + 250.0f)) ++walls;
  });
  EXPECT_EQ(walls, 0);
  EXPECT_EQ(offRoad, 0);
  EXPECT_LE(mostListed, 5u);
  EXPECT_EQ(parts.pool->CopyCount(), 10u);
  // Dense enough: the rider comes level with a car at least every 80 units of road (about
  // 0.8, 2 and 3.3 cars a second at 45, 80 and 115 units per second).
  const double perUnit = passes / (120.0 * speed);
  EXPECT_GT(perUnit, 1.0 / 80.0) << passes << " cars passed";
}

INSTANTIATE_TEST_SUITE_P(BikeSpeeds, RoadRideTest, ::testing::Values(45.0f, 80.0f, 115.0f),
                         [](const ::testing::TestParamInfo<float>& p) {
                           return "At" + std::to_string(static_cast<int>(p.param)) + "PerSecond";
                         });

// --- The traffic lap after lap -------------------------------------------------------

// A car as the scene shows it when its group comes out of the pool: its place in the group,
// its length (its model), its paint and whether it drives straight on.
struct CarSeen {
  glm::vec3 place{0.0f};
  float length = 0.0f;
  glm::vec4 paint{0.0f};
  bool straight = false;
  friend bool operator==(const CarSeen&, const CarSeen&) = default;
};
using GroupSeen = std::vector<CarSeen>;
using HandOuts = std::map<PoolKind, std::vector<GroupSeen>>;

class TrafficLapAfterLap : public ::testing::Test {
 protected:
  void SetUp() override { GameManager::gamecontroller = GameController::play; }
  void TearDown() override { GameManager::gamecontroller = GameController::pause; }

  // Rides the road of a game seeded `seed` at 115 units per second for `seconds`: each
  // kind's group as it was at each of its hand-outs, in order (read once its cars have had
  // their first frame).
  static HandOuts Ride(std::uint64_t seed, double seconds) {
    eng::Engine engine(seed);
    content::RoadParts parts;
    engine.Scenes().Add("Ride", [&parts](eng::Engine& e) { parts = content::BuildRoad(e); });
    engine.LoadScene("Ride");
    engine.Step();
    engine.Step();
    HandOuts seen;
    std::set<const eng::SceneObject*> outBefore;
    std::map<const eng::SceneObject*, PoolKind> unread;
    for (std::uint64_t i = eng::Time::FramesFor(seconds); i > 0; --i) {
      parts.tracker->GetTransform().Translate({0.0f, 0.0f, 115.0f / 60.0f});
      engine.Step();
      std::set<const eng::SceneObject*> out;
      for (PoolKind kind : content::TrafficKinds()) {
        for (const auto& group : parts.pool->Item(kind)->activeObjects) {
          out.insert(group.Get());
          if (!outBefore.count(group.Get())) unread[group.Get()] = kind;
        }
      }
      outBefore = out;
      for (auto it = unread.begin(); it != unread.end();) {
        GroupSeen cars;
        for (const auto& child : it->first->Children()) {
          const auto* car = child->GetComponent<CarObstacle>();
          cars.push_back({car->GetAux(), CollidersOf(*child).trigger->Size().z,
                          child->GetComponentInChildren<eng::MeshRenderer>(true)->colour,
                          car->cartype == CarObstacles::reto});
        }
        const bool firstFrameCame = std::none_of(
            cars.begin(), cars.end(), [](const CarSeen& c) { return c.place == glm::vec3(0.0f); });
        if (!firstFrameCame) {
          ++it;
          continue;
        }
        seen[it->second].push_back(std::move(cars));
        it = unread.erase(it);
      }
    }
    return seen;
  }
};

TEST_F(TrafficLapAfterLap, EachHandOutOfAGroupPlacesItsCarsAfreshWithinTheRules) {
  const HandOuts seen = Ride(5, 45.0);  // about five laps of the cycle
  ASSERT_EQ(seen.size(), 10u);
  for (const auto& [kind, handOuts] : seen) {
    SCOPED_TRACE(PoolKindName(kind));
    ASSERT_GE(handOuts.size(), 4u);
    const float length = road::SegmentLength(content::SegmentOfKind(kind));
    const bool front = content::IsFrontKind(kind);
    bool repainted = false;
    bool remodelled = false;
    for (std::size_t lap = 0; lap < handOuts.size(); ++lap) {
      SCOPED_TRACE("hand-out " + std::to_string(lap));
      const GroupSeen& cars = handOuts[lap];
      // Still every place of the kind held by a straight car, no two cars side by side, all
      // on their stretch of the segment.
      for (float place : content::CoveredPlaces(kind)) {
        EXPECT_TRUE(std::any_of(cars.begin(), cars.end(), [&](const CarSeen& c) {
          return c.straight && std::fabs(c.place.x - place) <= 0.1f + 1e-4f;
        })) << place;
      }
      for (const CarSeen& car : cars) {
        EXPECT_GT(front ? -car.place.z : car.place.z, car.length / 2.0f);
        EXPECT_LT(front ? -car.place.z : car.place.z, length - car.length / 2.0f);
        for (const CarSeen& other : cars) {
          if (&other != &car) {
            EXPECT_GE(std::fabs(other.place.z - car.place.z), road::kGroupSpacing - 1e-3f);
          }
        }
      }
      if (lap == 0) continue;
      const GroupSeen& before = handOuts[lap - 1];
      ASSERT_EQ(cars.size(), before.size());
      bool moved = false;
      for (std::size_t i = 0; i < cars.size(); ++i) {
        moved = moved || std::fabs(cars[i].place.z - before[i].place.z) > 0.01f;
        repainted = repainted || cars[i].paint != before[i].paint;
        remodelled = remodelled || cars[i].length != before[i].length;
      }
      EXPECT_TRUE(moved) << "the cars stand where they stood the lap before";
    }
    EXPECT_TRUE(repainted);
    EXPECT_TRUE(remodelled);
  }
}

TEST_F(TrafficLapAfterLap, TheSameSeedDrawsTheSameLapsAndAnotherSeedOthers) {
  const HandOuts once = Ride(9, 25.0);
  EXPECT_TRUE(once == Ride(9, 25.0));
  EXPECT_FALSE(once == Ride(10, 25.0));
  ASSERT_EQ(once.count(PoolKind::CidadeT2frente), 1u);
  EXPECT_GE(once.at(PoolKind::CidadeT2frente).size(), 2u);  // drawn again at least once
}

}  // namespace
