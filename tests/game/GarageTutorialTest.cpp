// The tutorial pages on a real engine: each shown once per installation, the countdown
// instead of a page seen before, the HUD bound first, and the play-again start.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/garage/Tutorial.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"

namespace {

// The fixture sets up a flow manager, a HUD, a rider and a Tutorial wired to three hidden objects,
// then steps the engine once. The tests call the tutorial's open methods and check which object
// became visible and which marker was stored. A marker written by the first call decides what the
// second call shows, so the order of calls within a test matters.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Preferences::SetCurrent(&store);
    store.SetString("QB_attributeslambreta", "3, 2, 4, 6");
  }
  void TearDown() override { eng::Preferences::SetCurrent(nullptr); }

  void Build() {
    flow = &engine.CreateObject("GameManager").AddComponent<GameManager>();
    hud = &engine.CreateObject("HUD").AddComponent<UI_Manager>();
    eng::SceneObject& bike = engine.CreateObject("Bike");
    rider = &bike.AddComponent<CrabMovement>();
    tutorial = &engine.CreateObject("Tutorial").AddComponent<Tutorial>();
    // Looping over the addresses of the members fills them in place. All three start hidden, so
    // one that is visible later was shown by the tutorial.
    for (eng::SceneObject** page : {&storePage, &gameplayPage, &counter}) {
      *page = &engine.CreateObject("Page");
      (*page)->SetActive(false);
    }
    tutorial->tutorialstore = storePage;
    tutorial->tutorialgameplay = gameplayPage;
    tutorial->counter = counter;
    // QB_playagain is not set here, so this first step leaves the countdown hidden.
    engine.Step();
  }

  eng::Preferences store;
  eng::Engine engine;
  GameManager* flow = nullptr;
  UI_Manager* hud = nullptr;
  CrabMovement* rider = nullptr;
  Tutorial* tutorial = nullptr;
  eng::SceneObject* storePage = nullptr;
  eng::SceneObject* gameplayPage = nullptr;
  eng::SceneObject* counter = nullptr;
};

TEST_F(TutorialTest, TheGaragePageShowsOnceAndIsMarkedTheMomentItShows) {
  Build();
  tutorial->OpenTutorialStore();
  EXPECT_TRUE(storePage->ActiveSelf());
  EXPECT_EQ(store.GetString("QB_tutorialstore"), "store");
  // Hidden by hand, so that a page visible after the second call could only have been shown by
  // that call.
  storePage->SetActive(false);
  tutorial->OpenTutorialStore();
  EXPECT_FALSE(storePage->ActiveSelf());
}

TEST_F(TutorialTest, TheFirstRunShowsTheGameplayPageAndLaterRunsTheCountdownWithTheHudBoundFirst) {
  Build();
  // The rider has to be registered with the flow before OpenGameplay(), after which the HUD must
  // hold the same one.
  flow->SetPlayerComponent(rider);
  tutorial->OpenGameplay();
  EXPECT_EQ(hud->PlayerComponent(), rider);  // bound even though a page shows
  EXPECT_TRUE(gameplayPage->ActiveSelf());
  EXPECT_FALSE(counter->ActiveSelf());
  EXPECT_EQ(store.GetString("QB_tutorialgameplay"), "gameplay");

  gameplayPage->SetActive(false);
  // A second rider shows that the HUD is bound again on each call and does not keep the first one.
  auto& second = engine.CreateObject("Bike2").AddComponent<CrabMovement>();
  flow->SetPlayerComponent(&second);
  tutorial->OpenGameplay();
  EXPECT_EQ(hud->PlayerComponent(), &second);
  EXPECT_FALSE(gameplayPage->ActiveSelf());
  EXPECT_TRUE(counter->ActiveSelf());
}

TEST_F(TutorialTest, APlayAgainStartShowsTheCountdownOnTheFirstFrame) {
  // Only a flag of exactly 1 counts: 2 is ignored, and for 0 the key is not written at all, which
  // covers a missing key.
  const struct {
    int flag;
    bool shown;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const auto& c : cases) {
    eng::Preferences fresh;
    // Each case needs its own store and engine, because the flag is looked at on a Tutorial's
    // first frame.
    eng::Preferences::SetCurrent(&fresh);
    if (c.flag) fresh.SetInt("QB_playagain", c.flag);
    eng::Engine own;
    auto& t = own.CreateObject("Tutorial").AddComponent<Tutorial>();
    eng::SceneObject& shown = own.CreateObject("CountDown");
    shown.SetActive(false);
    t.counter = &shown;
    // Still hidden before the step, so the step is what shows it.
    EXPECT_FALSE(shown.ActiveSelf());
    own.Step();
    EXPECT_EQ(shown.ActiveSelf(), c.shown) << c.flag;
  }
  // The last case's store is gone by now, so the current store must point to the fixture's again.
  eng::Preferences::SetCurrent(&store);
}

}  // namespace
