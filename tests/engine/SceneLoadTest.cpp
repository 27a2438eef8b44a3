// Scene registry, loads by index and name, background loads, and what survives them.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using zxtest::Recorder;
using zxtest::StepFrames;
using Journal = std::vector<std::string>;

// The order of registration fixes the indices the tests rely on: Boot is 0 and GamePlay is 1.
// SetUp loads neither, so each test starts with an engine that has no active scene and asks for
// its own.
struct SceneFixture : ::testing::Test {
  // Members are destroyed in reverse order, so the engine goes first and the recorders can still
  // write their last entries here. Declared after the engine, the journal would be gone by then.
  Journal journal;  // outlives the engine
  eng::Engine engine;

  void SetUp() override {
    engine.Scenes().Add("Boot", [this](eng::Engine& e) {
      e.CreateObject("boot").AddComponent<Recorder>(journal, "boot");
    });
    // GamePlay is split into four build steps so that a background load can spread them over
    // frames; each is worth a quarter of the 0.9 reserved for building.
    engine.Scenes().Add(eng::SceneDefinition{"GamePlay",
                                             {[this](eng::Engine& e) {
                                                auto& menu = e.CreateObject("menu");
                                                // Adding the component must not run its creation
                                                // callback yet. The check below would see
                                                // "menu:created" as the last entry if it did.
                                                menu.AddComponent<Recorder>(journal, "menu");
                                                // Scene data may point at objects built in the same
                                                // scene.
                                                EXPECT_TRUE(journal.empty() ||
                                                            journal.back() != "menu:created");
                                              },
                                              [](eng::Engine& e) { e.CreateObject("road"); },
                                              [](eng::Engine& e) { e.CreateObject("traffic"); },
                                              [](eng::Engine& e) { e.CreateObject("hud"); }}});
  }
};

TEST_F(SceneFixture, LoadByIndexAndNameReplacesTheSceneAtFrameEnd) {
  ASSERT_TRUE(engine.LoadScene(0));
  // LoadScene only accepts the request; nothing is built until the next Step reaches its end.
  EXPECT_EQ(engine.FindObject("boot"), nullptr);
  engine.Step();
  EXPECT_EQ(engine.ActiveSceneName(), "Boot");
  ASSERT_NE(engine.FindObject("boot"), nullptr);
  eng::Ref<eng::SceneObject> boot(engine.FindObject("boot"));

  ASSERT_TRUE(engine.LoadScene("GamePlay"));
  engine.Step();
  EXPECT_FALSE(boot);
  EXPECT_EQ(engine.ActiveSceneIndex(), 1);
  EXPECT_NE(engine.FindObject("hud"), nullptr);
  // The old scene is disabled and destroyed before the new one is created. "boot:first" comes from
  // the second Step, which still ran Boot before switching; menu has no such entry because no
  // frame has followed its load.
  EXPECT_EQ(journal, (Journal{"boot:created", "boot:enabled", "boot:first", "boot:disabled",
                              "boot:destroyed", "menu:created", "menu:enabled"}));
}

TEST_F(SceneFixture, UnknownScenesAreRefusedWithAnError) {
  eng::LogCapture log;
  EXPECT_FALSE(engine.LoadScene(7));
  // Names match by exact case, so "Gameplay" does not find "GamePlay".
  EXPECT_FALSE(engine.LoadScene("Gameplay"));
  EXPECT_EQ(engine.LoadSceneInBackground("Nope"), nullptr);
  // Each of the three refusals logs one error, including the background one that returns null.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3u);
}

TEST_F(SceneFixture, HandlesReadNoneAfterReloadAndKeptObjectsSurvive) {
  engine.LoadScene("GamePlay");
  engine.Step();
  eng::Ref<eng::SceneObject> road(engine.FindObject("road"));
  auto& pool = engine.CreateObject("pool");
  auto& pooled = engine.CreateObject("car", &pool);
  // Only the pool is marked, yet its child car must survive as well.
  engine.KeepAcrossLoads(pool);
  eng::Ref<eng::SceneObject> poolRef(pool), carRef(pooled);

  engine.LoadScene("GamePlay");  // a reload of the same scene
  engine.Step();
  EXPECT_FALSE(road);
  EXPECT_NE(engine.FindObject("road"), nullptr);  // a fresh copy
  EXPECT_TRUE(poolRef);
  EXPECT_TRUE(carRef);
  // Reloading the active scene counts as a full load, so two requests give 2.
  EXPECT_EQ(engine.SceneLoadCount(), 2u);

  // A copy handed out into the scene dies with it; the pool's handle to it reads none.
  carRef->SetParent(engine.FindObject("road"));
  // The car now hangs under road, outside the kept pool, so this load takes it away while the pool
  // itself stays.
  engine.LoadScene("GamePlay");
  engine.Step();
  EXPECT_FALSE(carRef);
  EXPECT_TRUE(poolRef);
}

TEST_F(SceneFixture, BackgroundLoadReportsRealProgressThenSwitches) {
  engine.LoadScene("Boot");
  engine.Step();
  auto load = engine.LoadSceneInBackground("GamePlay");
  ASSERT_NE(load, nullptr);
  // The first sample is taken before any Step, which is why the expected list starts at 0.
  std::vector<float> progress{load->Progress()};
  while (!load->IsDone()) {
    EXPECT_NE(engine.FindObject("boot"), nullptr);  // the old scene runs on meanwhile
    EXPECT_EQ(engine.FindObject("road"), nullptr);
    engine.Step();
    progress.push_back(load->Progress());
    // Ends the test if the load never finishes, instead of looping forever.
    ASSERT_LT(progress.size(), 20u);
  }
  // One build step runs per frame, adding 0.9 / 4 = 0.225. After four frames the scene is built at
  // 0.9, a fifth frame holds there, and the sixth switches and reports 1.0, giving seven samples.
  const std::vector<float> expected{0.0f, 0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 1.0f};
  ASSERT_EQ(progress.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6f);
  EXPECT_EQ(engine.FindObject("boot"), nullptr);
  EXPECT_NE(engine.FindObject("road"), nullptr);
  EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
  // The menu's component came alive only with the switch.
  EXPECT_EQ(journal.back(), "menu:enabled");
}

TEST(SceneBackgroundLoad, AFullyBuiltSceneReportsExactlyNineTenths) {
  // 0.9 * n / n falls just short of 0.9 in float for some step counts (6, 9, 12), and the
  // loading screen says 100% only from 0.9 on.
  for (int steps : {6, 9, 12}) {
    eng::Engine engine;
    eng::SceneDefinition scene{"Big", {}};
    for (int i = 0; i < steps; ++i) scene.steps.push_back([](eng::Engine&) {});
    engine.Scenes().Add(std::move(scene));
    auto load = engine.LoadSceneInBackground("Big");
    ASSERT_NE(load, nullptr);
    // One build step per frame leaves the scene fully built but not yet switched in, the only
    // state where progress must read 0.9 while IsDone is still false.
    for (int i = 0; i < steps; ++i) engine.Step();
    EXPECT_FALSE(load->IsDone());
    EXPECT_GE(load->Progress(), 0.9f) << steps << " steps";
  }
}

TEST_F(SceneFixture, NothingLeaksAcrossManyReloads) {
  engine.LoadScene("GamePlay");
  engine.Step();
  // The baseline is taken with one GamePlay already loaded, so a clean reload must return to
  // exactly this number.
  const std::size_t objects = eng::Object::LiveCount();
  for (int i = 0; i < 10; ++i) {
    engine.LoadScene("GamePlay");
    engine.Step();
  }
  EXPECT_EQ(eng::Object::LiveCount(), objects);
  // Only the menu carries a component; road, traffic and hud have none.
  EXPECT_EQ(engine.LiveComponentCount(), 1u);
}

}  // namespace

namespace {

struct Partner : eng::Component {};
struct Seeker : eng::Component {
  bool found = false;
  // The lookup happens during creation, so its result depends on which objects the engine already
  // knows at that moment.
  void OnCreated() override { found = GetEngine().FindComponent<Partner>() != nullptr; }
};

TEST(SceneBuild, EveryObjectOfTheSceneIsFindableWhenTheFirstIsCreated) {
  eng::Engine engine;
  engine.Scenes().Add("S", [](eng::Engine& e) {
    // The seeker is deliberately built before its partner. If OnCreated ran as soon as the
    // component was added, the partner would not exist yet and found would stay false.
    e.CreateObject("seeker").AddComponent<Seeker>();
    e.CreateObject("partner").AddComponent<Partner>();
  });
  engine.LoadScene(0);
  engine.Step();
  EXPECT_TRUE(engine.FindComponent<Seeker>()->found);
}

}  // namespace
