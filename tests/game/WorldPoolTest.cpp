// The object pool: building, hand-out order, expansion by steps, take-back (last given back
// is first out again), its warnings, and copies lost with a reloaded scene.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/WorldTestSupport.h"

namespace {

using worldtest::EnableProbe;
using worldtest::Entry;
using worldtest::MakePool;

// Shared ground for the pool tests. The log member is constructed before SetUp runs, so warnings
// raised while a pool is being built are counted as well.
class PoolTest : public worldtest::WorldTest {
 protected:
  // The glm constructor takes w first, so this is the identity rotation, for calls where only the
  // position matters.
  const glm::quat kNone{1.0f, 0.0f, 0.0f, 0.0f};
  eng::LogCapture log;
};

// Copies the list as raw pointers, so that one comparison checks both which objects are in it and
// their order. The result is a snapshot: a later hand-out or take-back does not change it.
std::vector<eng::SceneObject*> Objects(const std::vector<eng::Ref<eng::SceneObject>>& refs) {
  std::vector<eng::SceneObject*> out;
  for (const auto& ref : refs) out.push_back(ref.Get());
  return out;
}

TEST_F(PoolTest, BuildsStartSizeSparesSwitchedOffUnderThePoolThatOutlivesLoads) {
  // One kind starts with three spares and the other with none, so the total of 3 below also shows
  // that the growth steps (1 and 2) play no part in building.
  ObjectPoolManager& pool =
      MakePool(engine, {Entry(PoolKind::CidadeT2back, 3, 1), Entry(PoolKind::Desertofrente, 0, 2)});
  EXPECT_TRUE(pool.Owner().KeptAcrossLoads());
  const PoolItem* city = pool.Item(PoolKind::CidadeT2back);
  ASSERT_NE(city, nullptr);
  EXPECT_TRUE(city->activeObjects.empty());
  ASSERT_EQ(city->inactiveObjects.size(), 3u);
  for (const auto& spare : city->inactiveObjects) {
    ASSERT_TRUE(spare);
    EXPECT_EQ(spare->Name(), "CidadeT2back");
    EXPECT_EQ(spare->Parent(), &pool.Owner());
    EXPECT_FALSE(spare->ActiveSelf());
    EXPECT_EQ(spare->GetComponent<EnableProbe>()->enabled, 0);  // never switched on
  }
  ASSERT_NE(pool.Item(PoolKind::Desertofrente), nullptr);
  EXPECT_TRUE(pool.Item(PoolKind::Desertofrente)->inactiveObjects.empty());
  // A kind that is not listed has no item at all, while a listed kind with start size 0 has an
  // item with empty lists. Callers must tell null from empty.
  EXPECT_EQ(pool.Item(PoolKind::Desertoback), nullptr);
  EXPECT_EQ(pool.CopyCount(), 3u);
}

TEST_F(PoolTest, HandsOutTheFirstSpareActivatedBeforeItIsPlaced) {
  ObjectPoolManager& pool = MakePool(engine, {Entry(PoolKind::CidadeT3frente, 3, 1)});
  // Taken before the first hand-out, because handing out removes entries from the pool's own list.
  const auto spares = Objects(pool.Item(PoolKind::CidadeT3frente)->inactiveObjects);
  const glm::quat turned = eng::EulerDegrees({0.0f, 90.0f, 0.0f});

  eng::SceneObject* copy = pool.Instantiate(PoolKind::CidadeT3frente, {4.0f, 0.0f, 250.0f}, turned);
  ASSERT_EQ(copy, spares[0]);
  EXPECT_EQ(copy->Parent(), nullptr);
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_NEAR(glm::distance(copy->GetTransform().Position(), glm::vec3(4, 0, 250)), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::fabs(glm::dot(copy->GetTransform().Rotation(), turned)), 1.0f, 1e-5f);
  // Its enabled handlers ran where the pool kept it, at the origin.
  EXPECT_EQ(copy->GetComponent<EnableProbe>()->enabledAt, glm::vec3(0.0f));
  EXPECT_EQ(Objects(pool.Item(PoolKind::CidadeT3frente)->inactiveObjects),
            (std::vector<eng::SceneObject*>{spares[1], spares[2]}));

  eng::SceneObject* atOrigin = pool.Instantiate(PoolKind::CidadeT3frente);
  EXPECT_EQ(atOrigin, spares[1]);
  EXPECT_EQ(atOrigin->GetTransform().Position(), glm::vec3(0.0f));
  EXPECT_EQ(Objects(pool.Item(PoolKind::CidadeT3frente)->activeObjects),
            (std::vector<eng::SceneObject*>{spares[0], spares[1]}));
}

// With start size 0 and step 3, the first call builds three copies and hands one out, the next two
// calls use up the spares, and the fourth builds three more, which makes six with four of them
// out.
TEST_F(PoolTest, ARunDryKindGrowsByItsStepEveryTime) {
  ObjectPoolManager& pool = MakePool(engine, {Entry(PoolKind::PonteT1back, 0, 3)});
  eng::SceneObject* first = pool.Instantiate(PoolKind::PonteT1back);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool.CopyCount(), 3u);
  EXPECT_EQ(pool.Item(PoolKind::PonteT1back)->inactiveObjects.size(), 2u);  // step - 1
  pool.Instantiate(PoolKind::PonteT1back);
  pool.Instantiate(PoolKind::PonteT1back);
  EXPECT_EQ(pool.CopyCount(), 3u);
  pool.Instantiate(PoolKind::PonteT1back);  // dry again: three more
  EXPECT_EQ(pool.CopyCount(), 6u);
  EXPECT_EQ(pool.Item(PoolKind::PonteT1back)->activeObjects.size(), 4u);
  // Growing leaves the copies already out alone, and the active list stays in hand-out order, so
  // the first copy is still at its front.
  EXPECT_EQ(pool.Item(PoolKind::PonteT1back)->activeObjects.front().Get(), first);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

TEST_F(PoolTest, TakesBackToTheFrontAndKeepsTheOthersInOrder) {
  ObjectPoolManager& pool = MakePool(engine, {Entry(PoolKind::Pontet2back, 4, 1)});
  eng::SceneObject* a = pool.Instantiate(PoolKind::Pontet2back, {0, 0, 10}, kNone);
  eng::SceneObject* b = pool.Instantiate(PoolKind::Pontet2back, {0, 0, 20}, kNone);
  eng::SceneObject* c = pool.Instantiate(PoolKind::Pontet2back, {0, 0, 30}, kNone);
  // Three of the four copies are out, so index 0 is the one spare left. The copy taken back must
  // go in front of it.
  const eng::SceneObject* spare = pool.Item(PoolKind::Pontet2back)->inactiveObjects[0].Get();

  pool.RecicleObject(PoolKind::Pontet2back, b);  // the middle one
  EXPECT_EQ(Objects(pool.Item(PoolKind::Pontet2back)->activeObjects),
            (std::vector<eng::SceneObject*>{a, c}));
  EXPECT_EQ(Objects(pool.Item(PoolKind::Pontet2back)->inactiveObjects),
            (std::vector<eng::SceneObject*>{b, const_cast<eng::SceneObject*>(spare)}));
  EXPECT_EQ(b->Parent(), &pool.Owner());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(pool.TakeBacks(), 1u);

  // The copy given back last is the first out again.
  EXPECT_EQ(pool.Instantiate(PoolKind::Pontet2back), b);
  // A copy that comes out again joins the end of the active list. It does not regain its old place
  // between a and c.
  EXPECT_EQ(Objects(pool.Item(PoolKind::Pontet2back)->activeObjects),
            (std::vector<eng::SceneObject*>{a, c, b}));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

// The first take-back moves the copy out of the active list, so the second finds no match there.
// It must not add the copy to the spares again, or two later hand-outs would return the same
// object.
TEST_F(PoolTest, GivingACopyBackTwiceWarnsAndChangesNothing) {
  ObjectPoolManager& pool = MakePool(engine, {Entry(PoolKind::CidadeT2back, 2, 1)});
  eng::SceneObject* copy = pool.Instantiate(PoolKind::CidadeT2back);
  pool.RecicleObject(PoolKind::CidadeT2back, copy);
  const auto spares = Objects(pool.Item(PoolKind::CidadeT2back)->inactiveObjects);

  pool.RecicleObject(PoolKind::CidadeT2back, copy);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning,
                           "RecicleObject :: No Object Found!!! :: CidadeT2back :: CidadeT2back"));
  EXPECT_EQ(Objects(pool.Item(PoolKind::CidadeT2back)->inactiveObjects), spares);
  // Only the take-back that succeeded is counted.
  EXPECT_EQ(pool.TakeBacks(), 1u);
}

// Each row makes one call that the pool must refuse with one warning. The pool holds a single
// spare, which must still be there after all the rows, with no hand-out counted.
TEST_F(PoolTest, UnknownKindsWarnWithTheKindsName) {
  ObjectPoolManager& pool = MakePool(engine, {Entry(PoolKind::CidadeT2back, 1, 1)});
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string warning;
  };
  // This object was never built by the pool, so it is in neither list of any kind.
  eng::SceneObject& stranger = engine.CreateObject("Stranger");
  const std::vector<Case> cases = {
      {"end marker", [&] { EXPECT_EQ(pool.Instantiate(PoolKind::LAST_OBJECT), nullptr); },
       "Instantiate :: No Object Found!!! :: LAST_OBJECT"},
      {"kind not listed", [&] { EXPECT_EQ(pool.Instantiate(PoolKind::Desertoback), nullptr); },
       "Instantiate :: No Object Found!!! :: Desertoback"},
      {"take-back of an unlisted kind",
       [&] { pool.RecicleObject(PoolKind::Pontet2back, &stranger); },
       "RecicleObject :: No Object Found!!! :: Pontet2back :: Stranger (SceneObject)"},
      {"take-back of no instance", [&] { pool.RecicleObject(PoolKind::CidadeT2back, nullptr); },
       "RecicleObject :: No Object Found!!! :: CidadeT2back :: "},
      {"take-back of a copy never handed out",
       [&] { pool.RecicleObject(PoolKind::CidadeT2back, &stranger); },
       "RecicleObject :: No Object Found!!! :: CidadeT2back :: Stranger (SceneObject)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each row, so that the count of one below belongs to this call alone.
    log.Clear();
    c.call();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, c.warning));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1u);
  }
  EXPECT_EQ(pool.Item(PoolKind::CidadeT2back)->inactiveObjects.size(), 1u);
  EXPECT_EQ(pool.HandOuts(), 0u);
}

TEST_F(PoolTest, ExpansionWithoutAListEntryWarnsAndHandsOutNothing) {
  ObjectPoolManager& pool = MakePool(engine, {Entry(PoolKind::Desertoback, 1, 1)});
  // Uses up the only spare, so the next call has to expand the pool and look for the kind's entry
  // in objectList.
  ASSERT_NE(pool.Instantiate(PoolKind::Desertoback), nullptr);
  pool.objectList.clear();  // the kind is pooled, but no entry bears its name any more
  EXPECT_EQ(pool.Instantiate(PoolKind::Desertoback), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "ExpandPool :: Nao achou o item no pool!!!!"));
  EXPECT_EQ(pool.CopyCount(), 1u);
}

// Both rejected templates give one warning each. Of two entries for the same kind the first wins:
// one spare is built, not five or six.
TEST_F(PoolTest, TemplatesThatNameNoKindOrAKindTwiceAreLeftOut) {
  PoolObject odd = Entry(PoolKind::CidadeT2back, 2, 1);
  odd.prefab.name = "cidadeT2back";  // letter case counts
  ObjectPoolManager& pool = MakePool(
      engine, {odd, Entry(PoolKind::PonteT1frente, 1, 1), Entry(PoolKind::PonteT1frente, 5, 1)});
  EXPECT_EQ(pool.Item(PoolKind::CidadeT2back), nullptr);
  ASSERT_NE(pool.Item(PoolKind::PonteT1frente), nullptr);
  EXPECT_EQ(pool.Item(PoolKind::PonteT1frente)->inactiveObjects.size(), 1u);
  EXPECT_EQ(pool.CopyCount(), 1u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2u);
}

// A scene that builds the pool the first time only (later loads find it kept) and a
// group handed out in it, as the game scene does.
class PoolAcrossLoadsTest : public PoolTest {
 protected:
  // The scene function runs again at each load, so it returns early when it finds a pool. Without
  // that check each reload would add a second pool beside the kept one.
  void SetUp() override {
    PoolTest::SetUp();
    engine.Scenes().Add("Ride", [](eng::Engine& e) {
      if (e.FindComponent<ObjectPoolManager>(true)) return;
      eng::SceneObject& object = e.CreateObject("ObjectPoolManager");
      auto& pool = object.AddComponent<ObjectPoolManager>();
      pool.objectList = {Entry(PoolKind::CidadeT2back, 2, 1), Entry(PoolKind::Desertoback, 1, 4)};
    });
    engine.LoadScene("Ride");
    // LoadScene only asks for the load, which happens at the end of a frame, so Pool() has nothing
    // to find before this step.
    engine.Step();
  }
  // Looks the pool up at each call and dereferences the result unchecked, so it may be used only
  // once the scene has been loaded.
  ObjectPoolManager& Pool() { return *engine.FindComponent<ObjectPoolManager>(true); }
};

TEST_F(PoolAcrossLoadsTest, CopiesLostWithTheSceneAreForgottenAndReplaced) {
  // Held as refs, not raw pointers, because these copies die with the scene and the test asks
  // afterwards whether they still exist.
  eng::Ref<eng::SceneObject> out1 = Pool().Instantiate(PoolKind::CidadeT2back, {0, 0, 40}, kNone);
  eng::Ref<eng::SceneObject> out2 = Pool().Instantiate(PoolKind::Desertoback, {0, 0, 80}, kNone);
  // The kind started with one copy, which is already out, so this call adds its step of four: 1 +
  // 4 = 5, and with the two city copies 7 in all.
  Pool().Instantiate(PoolKind::Desertoback);  // the desert kind grows to 5 copies
  ASSERT_EQ(Pool().CopyCount(), 7u);

  engine.LoadScene("Ride");
  // The first step carries out the load at its end, and the second gives the kept pool a frame
  // after it.
  engine.Step();
  engine.Step();
  EXPECT_FALSE(out1);
  EXPECT_FALSE(out2);
  std::vector<ObjectPoolManager*> pools;
  engine.FindComponents(pools, true);
  ASSERT_EQ(pools.size(), 1u);
  // Copies that were out have left the active lists, and their replacements hang under the pool
  // like the spares that were never handed out.
  for (const auto& [kind, item] : Pool().Pool()) {
    EXPECT_TRUE(item.activeObjects.empty());
    for (const auto& spare : item.inactiveObjects) {
      EXPECT_TRUE(spare);
      EXPECT_EQ(spare->Parent(), &Pool().Owner());
    }
  }
  EXPECT_EQ(Pool().Item(PoolKind::CidadeT2back)->inactiveObjects.size(), 2u);
  // Two of the five desert copies were out and lost. The stock is filled up to the size it had
  // grown to, not back to the start size of 1.
  EXPECT_EQ(Pool().Item(PoolKind::Desertoback)->inactiveObjects.size(), 5u);

  // The next run finds its stock: five desert groups at once without growing.
  for (int i = 0; i < 5; ++i) ASSERT_NE(Pool().Instantiate(PoolKind::Desertoback), nullptr);
  EXPECT_EQ(Pool().CopyCount(), 7u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0u);
}

// Both city copies are out when the scene goes, so no spare is left and the active list refers
// only to lost objects. The hand-out itself must put the stock right, without waiting for the
// pool's next frame.
TEST_F(PoolAcrossLoadsTest, AHandOutInTheFrameOfTheLoadAlreadySeesTheFreshStock) {
  Pool().Instantiate(PoolKind::CidadeT2back);
  Pool().Instantiate(PoolKind::CidadeT2back);
  engine.LoadScene("Ride");
  engine.Step();  // the load happens at the end of this frame; the pool has not run since
  ASSERT_NE(Pool().Instantiate(PoolKind::CidadeT2back), nullptr);
  // Two city copies and one desert copy, as at the start: the lost ones were replaced and the kind
  // did not grow beyond that.
  EXPECT_EQ(Pool().CopyCount(), 3u);
  EXPECT_EQ(Pool().Item(PoolKind::CidadeT2back)->activeObjects.size(), 1u);
}

}  // namespace
