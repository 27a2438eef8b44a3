// The traffic spawner: the group kinds of each segment type, where the groups stand, giving
// them back, and the group's re-arming of its cars at its second hand-out.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/CarRandomize.h"
#include "tests/game/WorldTestSupport.h"

namespace {

using worldtest::MakeSegment;
using worldtest::Segment;

// Puts one copy of each kind in a pool before each test, so which object a spawner gets is
// certain. Two tests destroy that pool to use their own; from then on the pool member must not be
// used, only their local reference.
class SpawnTest : public worldtest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    pool = &worldtest::MakePool(engine, worldtest::AllKinds(1, 1));
  }
  // A segment of this type moved to z 300, its front marker turned, and second markers
  // that must be ignored.
  Segment PlacedSegment(int idbloco) {
    // The segment has its first frame at the origin and is moved only afterwards, so the groups
    // land in the right place only if the markers' positions are read when SetCars runs.
    Segment s = MakeSegment(engine, "segment", 100.0f, idbloco);
    s.front->GetTransform().SetLocalRotation(eng::EulerDegrees({0.0f, 180.0f, 0.0f}));
    // Added behind the marker each array already has; a spawner that read any entry but the first
    // would miss the expected positions.
    s.spawner->fwdCarsArray.push_back(&engine.CreateObject("ignored", s.root));
    s.spawner->backCarsArray.push_back(&engine.CreateObject("ignored", s.root));
    engine.Step();
    s.root->GetTransform().SetPosition({0.0f, 0.0f, 300.0f});
    return s;
  }
  ObjectPoolManager* pool = nullptr;
  eng::LogCapture log;
};

struct KindsCase {
  int idbloco;
  PoolKind front;
  PoolKind back;
};

class SpawnKindsTest : public SpawnTest, public ::testing::WithParamInterface<KindsCase> {};

// With the segment at z 300, a front group at 375 and a back group at 325 mean that the markers
// stand 75 and 25 along it. After the take-back each group must be the first spare of its own
// kind.
TEST_P(SpawnKindsTest, TakesTheTypesGroupsAtTheFirstMarkersAndGivesThemBack) {
  const KindsCase c = GetParam();
  Segment s = PlacedSegment(c.idbloco);
  s.spawner->SetCars();
  eng::SceneObject* front = s.spawner->GetObjf();
  eng::SceneObject* back = s.spawner->GetObjb();
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(front->Name(), PoolKindName(c.front));
  EXPECT_EQ(back->Name(), PoolKindName(c.back));
  EXPECT_NEAR(glm::distance(front->GetTransform().Position(), glm::vec3(2, 0, 375)), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(back->GetTransform().Position(), glm::vec3(-2, 0, 325)), 0.0f, 1e-3f);
  EXPECT_NEAR(
      std::fabs(glm::dot(front->GetTransform().Rotation(), s.front->GetTransform().Rotation())),
      1.0f, 1e-5f);
  EXPECT_EQ(pool->HandedOutCount(), 2u);

  s.spawner->Recyclecars();
  EXPECT_EQ(pool->HandedOutCount(), 0u);
  EXPECT_EQ(pool->Item(c.front)->inactiveObjects.front().Get(), front);
  EXPECT_EQ(pool->Item(c.back)->inactiveObjects.front().Get(), back);
  EXPECT_NEAR(glm::length(front->GetTransform().Position()), 0.0f, 1e-4f);  // moved to the origin
  EXPECT_NEAR(glm::length(back->GetTransform().Position()), 0.0f, 1e-4f);
  EXPECT_FALSE(front->ActiveSelf());
  // Still referred to until the next placement, but no longer held.
  EXPECT_EQ(s.spawner->GetObjf(), front);
  // The reference alone does not tell whether the groups are still the spawner's; HoldsGroups
  // does.
  EXPECT_FALSE(s.spawner->HoldsGroups());
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    SegmentTypes, SpawnKindsTest,
    ::testing::Values(KindsCase{0, PoolKind::CidadeT2frente, PoolKind::CidadeT2back},
                      KindsCase{1, PoolKind::CidadeT3frente, PoolKind::CidadeT3back},
                      KindsCase{2, PoolKind::Desertofrente, PoolKind::Desertoback},
                      KindsCase{3, PoolKind::PonteT1frente, PoolKind::PonteT1back},
                      KindsCase{4, PoolKind::PonteT2frente, PoolKind::Pontet2back}),
    [](const ::testing::TestParamInfo<KindsCase>& p) {
      // Test names may contain only letters, digits and underscores, which the type numbers 0 to 4
      // satisfy.
      return "Segment" + std::to_string(p.param.idbloco);
    });

// Tries the number just past the last type, one below the first and one far off. Recyclecars must
// not reach the pool with its null groups, since a take-back of no instance would log a warning.
TEST_F(SpawnTest, OtherSegmentTypesTakeAndGiveBackNothing) {
  for (int idbloco : {5, -1, 9999}) {
    SCOPED_TRACE(idbloco);
    Segment s = PlacedSegment(idbloco);
    s.spawner->SetCars();
    EXPECT_EQ(s.spawner->GetObjf(), nullptr);
    EXPECT_EQ(s.spawner->GetObjb(), nullptr);
    s.spawner->Recyclecars();
  }
  EXPECT_EQ(pool->HandOuts(), 0u);
  EXPECT_EQ(pool->TakeBacks(), 0u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

// There is one copy of each kind and a returned copy is the first out again, so the second segment
// must receive the very objects the first gave back. Both spawners then refer to the same groups,
// but only the second holds them.
TEST_F(SpawnTest, ASegmentOfTheSameTypePlacedAtOnceGetsTheSameGroups) {
  Segment first = PlacedSegment(3);
  Segment second = PlacedSegment(3);
  first.spawner->SetCars();
  eng::SceneObject* front = first.spawner->GetObjf();
  eng::SceneObject* back = first.spawner->GetObjb();
  first.spawner->Recyclecars();
  second.spawner->SetCars();
  EXPECT_EQ(second.spawner->GetObjf(), front);
  EXPECT_EQ(second.spawner->GetObjb(), back);
  // The first segment no longer holds them: giving its traffic back again takes nothing
  // from the second.
  first.spawner->Recyclecars();
  EXPECT_TRUE(front->ActiveSelf());
  EXPECT_EQ(pool->HandedOutCount(), 2u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

// Only the back kind of type 2 is pooled, so the front hand-out returns null. SetCars must go on
// to the back side after that, and Recyclecars must skip the empty one, which leaves a single
// take-back.
TEST_F(SpawnTest, ASideThePoolCannotFillStaysEmptyAndTheOtherStillGoesBack) {
  pool->Owner().GetEngine().Destroy(pool->Owner());
  engine.Step();
  ObjectPoolManager& partial =
      worldtest::MakePool(engine, {worldtest::Entry(PoolKind::Desertoback, 1, 1)});
  Segment s = PlacedSegment(2);
  s.spawner->SetCars();
  EXPECT_TRUE(
      log.Contains(eng::LogLevel::Warning, "Instantiate :: No Object Found!!! :: Desertofrente"));
  EXPECT_EQ(s.spawner->GetObjf(), nullptr);
  ASSERT_NE(s.spawner->GetObjb(), nullptr);
  s.spawner->Recyclecars();
  EXPECT_EQ(partial.HandedOutCount(), 0u);
  EXPECT_EQ(partial.TakeBacks(), 1u);
}

// The group is handed out three times, with a car switched off before each return. Only the second
// hand-out switches its car on again.
TEST_F(SpawnTest, AGroupReArmsItsCarsAtItsSecondHandOutOnly) {
  pool->Owner().GetEngine().Destroy(pool->Owner());
  engine.Step();
  // With a single copy in the pool each hand-out returns the same group, so its first-time state
  // carries over from one round to the next.
  ObjectPoolManager& groups = worldtest::MakePool(
      engine, {worldtest::Entry(PoolKind::CidadeT2frente, 1, 1, [](eng::SceneObject& root) {
        auto& randomize = root.AddComponent<CarRandomize>();
        for (const char* name : {"carA", "carB"}) {
          randomize.cars.push_back(&root.GetEngine().CreateObject(name, &root));
        }
      })});
  auto handOut = [&] {
    eng::SceneObject* group = groups.Instantiate(PoolKind::CidadeT2frente);
    // The group needs a frame while it is out: its first one clears the first-time flag that is
    // checked below.
    engine.Step();  // the group's frame(s)
    return group;
  };
  eng::SceneObject* group = handOut();
  eng::SceneObject* carA = group->FindChild("carA");
  eng::SceneObject* carB = group->FindChild("carB");
  EXPECT_FALSE(group->GetComponent<CarRandomize>()->GetFirsttime());  // its first frame came
  // This sets the car's own flag, which switching the group off and on does not touch. Finding it
  // on later therefore shows that the group re-armed it.
  carA->SetActive(false);
  groups.RecicleObject(PoolKind::CidadeT2frente, group);

  ASSERT_EQ(handOut(), group);  // second hand-out: every car back on
  EXPECT_TRUE(carA->ActiveSelf());
  EXPECT_TRUE(carB->ActiveSelf());
  carB->SetActive(false);
  groups.RecicleObject(PoolKind::CidadeT2frente, group);

  ASSERT_EQ(handOut(), group);  // third: a car switched off meanwhile stays off
  EXPECT_FALSE(carB->ActiveSelf());
  EXPECT_TRUE(carA->ActiveSelf());
}

}  // namespace
