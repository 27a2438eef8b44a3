// The road streamer: the placement cycle, where each segment lands, the 0.2 s gate, which
// objects set it off, and the drop rule with cycles of four and five segments (and shorter
// ones, which must neither leak traffic nor crash).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/world/MapDivision.h"
#include "tests/game/WorldTestSupport.h"

namespace {

using worldtest::MakeSegment;
using worldtest::RunFor;
using worldtest::Segment;

class StreamTest : public worldtest::WorldTest {
 protected:
  // A starting segment of length 100 at the origin and a cycle of `count` segments of
  // lengths 50, 60, 70, ... parked far away and switched off.
  void Build(int count, bool withTraffic = false) {
    start = MakeSegment(engine, "start", 100.0f);
    for (int i = 0; i < count; ++i) {
      Segment s =
          MakeSegment(engine, "part" + std::to_string(i), 50.0f + 10.0f * static_cast<float>(i),
                      withTraffic ? i % 5 : worldtest::kNoSpawner);
      s.root->GetTransform().SetPosition({7.0f, -50.0f, -500.0f});
      s.root->GetTransform().SetRotation(eng::EulerDegrees({0.0f, 30.0f, 0.0f}));
      s.root->SetActive(false);
      parts.push_back(s);
    }
    if (withTraffic) pool = &worldtest::MakePool(engine, worldtest::AllKinds(1, 1));
    eng::SceneObject& object = engine.CreateObject("MapInstantiator");
    streamer = &object.AddComponent<MapInstantiator>();
    streamer->firstobject = start.root;
    for (const Segment& s : parts) streamer->partsofStreet.push_back(s.root);
    engine.Step();  // the streamer's first frame
  }

  // One placement, then the check 0.2 s later.
  void PlaceAndCheck() {
    streamer->NextMap();
    RunFor(engine, 0.25);
  }

  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& ref : streamer->GetListmaps()) names.push_back(ref ? ref->Name() : "none");
    return names;
  }

  Segment start;
  std::vector<Segment> parts;
  MapInstantiator* streamer = nullptr;
  ObjectPoolManager* pool = nullptr;
};

TEST_F(StreamTest, StartsFromTheFirstSegmentAndTheFirstOfTheCycle) {
  Build(3);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"start"}));
  EXPECT_EQ(streamer->GetActualMap(), parts[0].root);
  EXPECT_EQ(streamer->GetInstantiator(), start.map->LOCALDOPROXIMOBLOCO.Get());
  EXPECT_EQ(streamer->GetRand(), 0);
  EXPECT_TRUE(streamer->GetCaninstantiate());
}

TEST_F(StreamTest, PlacesTheCycleInOrderEndToEndAlongZ) {
  Build(3);
  std::vector<std::string> placed;
  std::vector<float> expectedZ = {100.0f};  // the start segment's marker
  const float lengths[] = {50.0f, 60.0f, 70.0f};
  for (int i = 0; i < 5; ++i) {
    eng::SceneObject* next = streamer->GetActualMap();
    PlaceAndCheck();
    placed.push_back(next->Name());
    const glm::vec3 p = next->GetTransform().Position();
    EXPECT_EQ(p, glm::vec3(0.0f, 0.0f, expectedZ.back())) << "placement " << i;
    EXPECT_EQ(next->GetTransform().Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    expectedZ.push_back(expectedZ.back() + lengths[i % 3]);
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"part0", "part1", "part2", "part0", "part1"}));
}

TEST_F(StreamTest, TheNextSegmentIsSwitchedOnWhereItWasAfterEachCheck) {
  Build(3);
  PlaceAndCheck();
  EXPECT_EQ(streamer->GetActualMap(), parts[1].root);
  EXPECT_TRUE(parts[1].root->ActiveSelf());
  EXPECT_EQ(parts[1].root->GetTransform().Position(), glm::vec3(7.0f, -50.0f, -500.0f));
  EXPECT_EQ(streamer->GetRand(), 1);
}

TEST_F(StreamTest, FiveSegmentsDropTheStartFirstAndEachSegmentBeforeItComesAgain) {
  Build(5, /*withTraffic=*/true);
  for (int i = 0; i < 3; ++i) PlaceAndCheck();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"start", "part0", "part1", "part2"}));
  PlaceAndCheck();  // fifth listed: the check drops the start
  EXPECT_EQ(Listed(), (std::vector<std::string>{"part0", "part1", "part2", "part3"}));
  EXPECT_FALSE(start.root->ActiveSelf());

  // From now on each check drops the oldest, switched off with its traffic given back,
  // before the cycle places it again.
  for (int i = 0; i < 12; ++i) {
    const int dropped = i % 5;
    PlaceAndCheck();
    EXPECT_EQ(streamer->GetListmaps().size(), 4u);
    EXPECT_FALSE(parts[dropped].root->ActiveSelf()) << "check " << i;
    EXPECT_FALSE(parts[dropped].spawner->HoldsGroups());
    EXPECT_FALSE(parts[dropped].spawner->GetObjf()->ActiveSelf());
    EXPECT_EQ(pool->HandedOutCount(), 8u);  // two groups for each of four listed segments
  }
  EXPECT_EQ(pool->CopyCount(), 10u);  // one group of each kind was always enough
}

TEST_F(StreamTest, FourSegmentsMoveTheOldestPlacedOneAheadAndKeepItOn) {
  Build(4, /*withTraffic=*/true);
  for (int i = 0; i < 4; ++i) PlaceAndCheck();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"part0", "part1", "part2", "part3"}));
  eng::SceneObject* oldFront = parts[0].spawner->GetObjf();

  streamer->NextMap();  // the fifth placement takes part0 again, from behind to ahead
  EXPECT_EQ(Listed(), (std::vector<std::string>{"part0", "part1", "part2", "part3", "part0"}));
  const float ahead = parts[0].root->GetTransform().Position().z;
  EXPECT_FLOAT_EQ(ahead, 100.0f + 50.0f + 60.0f + 70.0f + 80.0f);
  // Its earlier traffic stood where the segment no longer is: it went back to the pool
  // before the new traffic came out (the same copies, given back last).
  EXPECT_EQ(parts[0].spawner->GetObjf(), oldFront);
  EXPECT_NEAR(oldFront->GetTransform().Position().z, ahead + 0.75f * 50.0f, 1e-3f);

  RunFor(engine, 0.25);  // the check only removes the older entry
  EXPECT_EQ(Listed(), (std::vector<std::string>{"part1", "part2", "part3", "part0"}));
  EXPECT_TRUE(parts[0].root->ActiveSelf());
  EXPECT_TRUE(parts[0].spawner->HoldsGroups());
  EXPECT_TRUE(oldFront->ActiveSelf());
  EXPECT_FLOAT_EQ(parts[0].root->GetTransform().Position().z, ahead);
}

// Cycles shorter than the list of placed segments re-place segments that are still listed;
// over many placements the pool must not grow and every group out must belong to a listed
// segment's current placement.
class ShortCycleTest : public StreamTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShortCycleTest, NeitherLeaksTrafficNorCrashes) {
  Build(GetParam(), /*withTraffic=*/true);
  eng::LogCapture log;
  for (int i = 0; i < 12; ++i) PlaceAndCheck();
  const std::size_t warm = pool->CopyCount();
  for (int i = 0; i < 40; ++i) PlaceAndCheck();
  EXPECT_EQ(pool->CopyCount(), warm);  // grown, if at all, during the first placements only
  EXPECT_LE(streamer->GetListmaps().size(), 4u);
  std::size_t held = 0;
  for (const Segment& s : parts) {
    if (s.spawner->HoldsGroups()) held += 2;
  }
  EXPECT_EQ(pool->HandedOutCount(), held);
  EXPECT_EQ(pool->HandOuts() - pool->TakeBacks(), held);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(CycleLengths, ShortCycleTest, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::to_string(p.param) + "Segments";
                         });

TEST_F(StreamTest, AnEmptyCycleWarnsOnceAndPlacesNothing) {
  eng::LogCapture log;
  Build(0);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "the road has no segments"));
  streamer->NextMap();
  RunFor(engine, 0.25);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"start"}));
}

// Division volumes with real triggers, and a rider stand-in tagged "Map" moved by hand.
class DivisionTest : public StreamTest {
 protected:
  void SetUp() override {
    StreamTest::SetUp();
    Build(3);
    for (float z : {20.0f, 22.0f, 60.0f}) {
      eng::SceneObject& volume = engine.CreateObject("division", start.root);
      volume.GetTransform().SetLocalPosition({0.0f, 1.0f, z});
      volume.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(40.0f, 4.0f, 1.0f), true);
      volume.AddComponent<MapDivision>();
    }
    rider = &engine.CreateObject("rider");
    rider->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    rider->AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 1.0f), true);
  }
  // Moves the rider stand-in `speed` units per second for `seconds`.
  void Ride(float speed, double seconds) {
    for (std::uint64_t i = eng::Time::FramesFor(seconds); i > 0; --i) {
      rider->GetTransform().Translate({0.0f, 0.0f, speed / 60.0f});
      engine.Step();
    }
  }
  eng::SceneObject* rider = nullptr;
};

TEST_F(DivisionTest, TwoVolumesEnteredATenthOfASecondApartPlaceOneSegment) {
  rider->SetTag("Map");
  Ride(20.0f, 1.2);  // z 20 at 1 s and z 22 at 1.1 s
  EXPECT_EQ(Listed(), (std::vector<std::string>{"start", "part0"}));
  Ride(20.0f, 2.0);  // z 60 well after the gate opened
  EXPECT_EQ(Listed(), (std::vector<std::string>{"start", "part0", "part1"}));
}

TEST_F(DivisionTest, OnlyTheObjectTaggedMapSetsThePlacementOff) {
  rider->SetTag("Car");
  Ride(20.0f, 3.5);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"start"}));
}

TEST_F(DivisionTest, TheGateOpensTwoTenthsOfASecondAfterAPlacement) {
  streamer->NextMap();
  RunFor(engine, 0.15);
  streamer->NextMap();  // still closed
  EXPECT_EQ(streamer->GetListmaps().size(), 2u);
  EXPECT_FALSE(streamer->GetCaninstantiate());
  RunFor(engine, 0.06);
  EXPECT_TRUE(streamer->GetCaninstantiate());
  streamer->NextMap();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"start", "part0", "part1"}));
}

}  // namespace
