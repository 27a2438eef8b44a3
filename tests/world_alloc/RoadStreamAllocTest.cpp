// Ten minutes of riding the shipped road at top speed (36,000 frames of 1/60 s, the object
// tagged "Map" moved along +z at 115 units per second): the road keeps at most five
// segments placed and always stays ahead, the pool stops growing after the first segments,
// every group handed out is given back, and once warm no frame allocates on the heap.
// A second test rides, reloads the scene as play-again does, and rides again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "content/world/Road.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/run/GameManager.h"
#include "game/world/CarInstantiator.h"
#include "game/world/CarObstacle.h"
#include "game/world/MapComponent.h"
#include "game/world/MapInstantiator.h"
#include "game/world/ObjectPoolManager.h"
#include "tests/support/CountingAllocator.h"

namespace {

constexpr float kTopSpeed = 115.0f;
constexpr int kTenMinutes = 36000;
constexpr int kWarmUp = 3600;  // one minute: several laps of the cycle

class RoadStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { GameManager::gamecontroller = GameController::play; }
  void TearDown() override { GameManager::gamecontroller = GameController::pause; }

  void Frame(const content::RoadParts& parts) {
    parts.tracker->GetTransform().Translate({0.0f, 0.0f, kTopSpeed / 60.0f});
    engine.Step();
  }

  // The groups held by the spawners of the placed segments.
  static std::vector<const eng::SceneObject*> HeldGroups(const MapInstantiator& streamer) {
    std::vector<const eng::SceneObject*> held;
    for (const auto& segment : streamer.GetListmaps()) {
      const MapComponent* map = segment ? segment->GetComponent<MapComponent>() : nullptr;
      const CarInstantiator* spawner = map ? map->GetCarinstantiator() : nullptr;
      if (!spawner || !spawner->HoldsGroups()) continue;
      held.push_back(spawner->GetObjf());
      held.push_back(spawner->GetObjb());
    }
    std::sort(held.begin(), held.end());
    held.erase(std::unique(held.begin(), held.end()), held.end());
    return held;
  }

  // Every car that drives belongs to a group a placed segment holds, and every car of such
  // a group drives.
  void ExpectCarsOnlyInHeldGroups(const content::RoadParts& parts) {
    const std::vector<const eng::SceneObject*> held = HeldGroups(*parts.streamer);
    EXPECT_EQ(held.size(), parts.pool->HandedOutCount());
    std::vector<CarObstacle*> cars;
    engine.FindComponents(cars, true);
    std::size_t driving = 0;
    std::size_t inHeld = 0;
    for (const CarObstacle* car : cars) {
      const eng::SceneObject* group = car->Owner().Parent();
      const bool isHeld = std::find(held.begin(), held.end(), group) != held.end();
      if (car->Owner().ActiveInHierarchy()) {
        ++driving;
        EXPECT_TRUE(isHeld) << car->Owner().Name() << " of " << group->Name();
      }
      if (isHeld) ++inHeld;
    }
    EXPECT_EQ(driving, inHeld);
    EXPECT_GT(driving, 0u);
  }

  eng::Engine engine{7};
};

TEST_F(RoadStreamTest, TenMinutesAtTopSpeed) {
  const content::RoadParts parts = content::BuildRoad(engine);
  engine.Step();

  std::size_t mostListed = 0;
  std::size_t copiesWhenWarm = 0;
  bool grewWhenWarm = false;
  bool droppedAhead = false;
  float shortestLead = 1e9f;
  std::uint64_t allocationsWhenWarm = 0;
  std::uint64_t lastCount = 0;
  int firstAllocatingFrame = -1;

  for (int frame = 0; frame < kTenMinutes; ++frame) {
    if (frame == kWarmUp) {
      copiesWhenWarm = parts.pool->CopyCount();
      allocationsWhenWarm = lastCount = zxtest::AllocationCount();
    }
    Frame(parts);
    const auto& listed = parts.streamer->GetListmaps();
    mostListed = std::max(mostListed, listed.size());
    if (frame < kWarmUp) continue;
    const std::uint64_t count = zxtest::AllocationCount();
    if (count != lastCount && firstAllocatingFrame < 0) firstAllocatingFrame = frame;
    lastCount = count;
    grewWhenWarm = grewWhenWarm || parts.pool->CopyCount() != copiesWhenWarm;
    const float riderZ = parts.tracker->GetTransform().Position().z;
    // The oldest placed segment starts behind the rider; the road's end is well ahead.
    droppedAhead = droppedAhead || listed.front()->GetTransform().Position().z > riderZ;
    shortestLead = std::min(
        shortestLead, parts.streamer->GetInstantiator()->GetTransform().Position().z - riderZ);
  }
  const std::uint64_t allocations = zxtest::AllocationCount() - allocationsWhenWarm;

  // 69,000 units, give or take the rounding of 36,000 small steps.
  EXPECT_NEAR(parts.tracker->GetTransform().Position().z, kTopSpeed * kTenMinutes / 60.0f, 70.0f);
  EXPECT_LE(mostListed, 5u);
  EXPECT_EQ(copiesWhenWarm, 10u);
  EXPECT_FALSE(grewWhenWarm);
  EXPECT_FALSE(droppedAhead);
  EXPECT_GT(shortestLead, 350.0f);
  // 69,000 units of road: some 345 segments, two groups each.
  EXPECT_GT(parts.pool->HandOuts(), 2u * 330u);
  EXPECT_EQ(parts.pool->HandOuts() - parts.pool->TakeBacks(), parts.pool->HandedOutCount());
  ExpectCarsOnlyInHeldGroups(parts);
  EXPECT_EQ(allocations, 0u) << "first at frame " << firstAllocatingFrame;
}

TEST_F(RoadStreamTest, APlayAgainReloadKeepsThePoolWholeAndTheNextRideFilled) {
  content::RoadParts parts;
  engine.Scenes().Add("Ride", [&parts](eng::Engine& e) { parts = content::BuildRoad(e); });
  engine.LoadScene("Ride");
  engine.Step();
  engine.Step();
  for (int frame = 0; frame < 1800; ++frame) Frame(parts);
  ObjectPoolManager* pool = parts.pool;
  ASSERT_EQ(pool->HandedOutCount(), 8u);  // out with the old scene

  engine.LoadScene("Ride");  // play again
  engine.Step();
  engine.Step();
  ASSERT_EQ(parts.pool, pool);
  EXPECT_EQ(pool->HandedOutCount(), 0u);
  EXPECT_EQ(pool->CopyCount(), 10u);
  for (const auto& [kind, item] : pool->Pool()) {
    for (const auto& spare : item.inactiveObjects) EXPECT_TRUE(spare);
  }

  // Copies lost with the old scene were never given back: count this ride's own.
  const std::uint64_t handOuts = pool->HandOuts();
  const std::uint64_t takeBacks = pool->TakeBacks();
  std::uint64_t allocationsWhenWarm = 0;
  for (int frame = 0; frame < 3600; ++frame) {
    if (frame == 1800) allocationsWhenWarm = zxtest::AllocationCount();
    Frame(parts);
  }
  const std::uint64_t allocations = zxtest::AllocationCount() - allocationsWhenWarm;
  EXPECT_EQ(pool->CopyCount(), 10u);
  EXPECT_GT(pool->HandOuts() - handOuts, 2u * 10u);
  EXPECT_EQ((pool->HandOuts() - handOuts) - (pool->TakeBacks() - takeBacks),
            pool->HandedOutCount());
  ExpectCarsOnlyInHeldGroups(parts);
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
