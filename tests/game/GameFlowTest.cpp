// The game flow's components on a real engine: the game manager's seeding, run start and
// back key, the window that closes on every second call, the countdown, the boot scene
// and the loading label.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Label.h"
#include "game/run/CrabMovement.h"
#include "game/run/FlowComponents.h"
#include "game/run/GameManager.h"
#include "game/run/LoadAsync.h"
#include "game/run/UI_Manager.h"

namespace {

// Gives each test its own preference store and engine. The store is declared first, so it is
// destroyed after the engine and its objects.
struct FlowFixture : ::testing::Test {
  eng::Preferences store;
  eng::Engine engine;

  // The game state, the quit request and the current store are static and outlive a test, so they
  // are set anew each time. Starting from play rather than pause lets a test see that the first
  // frame really changed it.
  void SetUp() override {
    eng::Preferences::SetCurrent(&store);
    eng::Application::ClearQuitRequest();
    GameManager::gamecontroller = GameController::play;
    GameManager::fakescene = Fakescene::menu;
  }
  // The static pointer must be dropped before the store it points to is destroyed with the
  // fixture.
  void TearDown() override {
    eng::Preferences::SetCurrent(nullptr);
    eng::Application::ClearQuitRequest();
    GameManager::gamecontroller = GameController::pause;
    GameManager::fakescene = Fakescene::menu;
  }
  // Press and release get a frame each, so the game sees one full key stroke and the next Tap
  // counts as a new press.
  void Tap(eng::Key key) {
    engine.GetInput().QueueKey(key, true);
    engine.Step();
    engine.GetInput().QueueKey(key, false);
    engine.Step();
  }
};

using GameManagerTest = FlowFixture;

// Two keys are stored beforehand. The absent ones get their starting value "0", the stored bike
// list survives, and the manager leaves QB_attributeslambreta absent.
TEST_F(GameManagerTest, FirstFrameSetsPauseAndSeedsOnlyAbsentKeys) {
  store.SetString("QB_limits", "ATRIBUTOS LIMITADO");
  store.SetString("QB_attributescross", "8, 3, 5, 5");
  engine.CreateObject("flow").AddComponent<GameManager>();
  // Checked before any step: the frame rate is set when the component is added, not in its first
  // frame.
  EXPECT_EQ(eng::Application::TargetFrameRate(), 60);
  engine.Step();
  EXPECT_EQ(GameManager::gamecontroller, GameController::pause);
  EXPECT_EQ(store.GetString("QB_mymotos"), "0");
  EXPECT_EQ(store.GetString("QB_colorsraiabuza"), "0");
  EXPECT_EQ(store.GetString("QB_attributescross"), "8, 3, 5, 5");
  EXPECT_FALSE(store.HasKey("QB_attributeslambreta"));
}

// The camera starts 10 behind the bike, at z 40 against 50. Becoming the bike's child must not
// move it in the world; keeping its old numbers as a local position would put it at z 90.
TEST_F(GameManagerTest, PlayGameFollowsTheRiderAndSetsTheScreenLast) {
  auto& flow = engine.CreateObject("flow").AddComponent<GameManager>();
  auto& camera = engine.CreateObject("camera");
  flow.maincamera = &camera;
  auto& bike = engine.CreateObject("bike");
  bike.GetTransform().SetPosition({3, 0, 50});
  camera.GetTransform().SetPosition({3, 4, 40});
  auto& rider = bike.AddComponent<CrabMovement>();
  flow.SetPlayerComponent(&rider);
  engine.Step();
  // A screen other than gameplay, so the change checked below can only come from PlayGame.
  GameManager::fakescene = Fakescene::store;
  flow.PlayGame();
  EXPECT_EQ(GameManager::gamecontroller, GameController::play);
  EXPECT_EQ(GameManager::fakescene, Fakescene::gameplay);
  EXPECT_EQ(camera.Parent(), &bike);
  EXPECT_NEAR(camera.GetTransform().Position().z, 40.0f, 1e-4f);  // kept its world pose

  // Ending the run detaches the camera and hides it, and PreGame has to show it again.
  flow.EndGame();
  EXPECT_EQ(camera.Parent(), nullptr);
  EXPECT_FALSE(camera.ActiveSelf());
  flow.PreGame();
  EXPECT_TRUE(camera.ActiveSelf());
}

TEST_F(GameManagerTest, PlayGameWithoutARiderStillStartsTheScreen) {
  auto& flow = engine.CreateObject("flow").AddComponent<GameManager>();
  engine.Step();
  EXPECT_EQ(flow.GetPlayer(), nullptr);
  flow.PlayGame();
  EXPECT_EQ(GameManager::fakescene, Fakescene::gameplay);
}

// Escape leads from store to menu, from gameplay to the pause panel, and from menu to quitting.
// The test never hands the UI_Manager to the GameManager.
TEST_F(GameManagerTest, BackKeyActsByScreen) {
  auto& hud = engine.CreateObject("hud");
  auto& ui = hud.AddComponent<UI_Manager>();
  auto& pausePanel = engine.CreateObject("pause");
  pausePanel.SetActive(false);
  auto& garage = engine.CreateObject("garage");
  auto& menu = engine.CreateObject("menu");
  menu.SetActive(false);
  ui.pausegamecontainer = &pausePanel;
  ui.interfaceshop = &garage;
  ui.maincomponets = &menu;
  engine.CreateObject("flow").AddComponent<GameManager>();
  engine.Step();

  GameManager::fakescene = Fakescene::store;
  Tap(eng::Key::Escape);
  EXPECT_EQ(GameManager::fakescene, Fakescene::menu);
  EXPECT_FALSE(garage.ActiveSelf());
  EXPECT_TRUE(menu.ActiveSelf());
  // One key stroke may act on one screen only: having gone from store to menu, it must not also
  // trigger the menu's quit.
  EXPECT_FALSE(eng::Application::QuitRequested());

  GameManager::fakescene = Fakescene::gameplay;
  GameManager::gamecontroller = GameController::end;  // also during a crash
  Tap(eng::Key::Escape);
  EXPECT_EQ(GameManager::gamecontroller, GameController::pause);
  EXPECT_EQ(GameManager::fakescene, Fakescene::gameplay);
  EXPECT_TRUE(pausePanel.ActiveSelf());

  GameManager::fakescene = Fakescene::menu;
  Tap(eng::Key::Escape);
  EXPECT_TRUE(eng::Application::QuitRequested());
}

TEST_F(FlowFixture, WindowClosesOnEverySecondCall) {
  auto& window = engine.CreateObject("window");
  auto& behaviour = window.AddComponent<WindowBehavior>();
  struct Case {
    bool open;
    bool first;
  };
  // State after each of four calls. The first only sets the flag, the second hides the window and
  // clears it. The third sets the flag again but does not reopen the window.
  const Case afterCall[] = {{true, true}, {false, false}, {false, true}, {false, false}};
  for (const Case& expected : afterCall) {
    behaviour.Close();
    EXPECT_EQ(window.ActiveSelf(), expected.open);
    EXPECT_EQ(behaviour.first, expected.first);
  }
}

TEST_F(FlowFixture, WindowStartsTheRunOnlyWithAGameManager) {
  auto& lonely = engine.CreateObject("window").AddComponent<WindowBehavior>();
  engine.Step();
  lonely.StartGame();
  EXPECT_TRUE(lonely.Owner().ActiveSelf());  // nothing happens without a game flow
  EXPECT_EQ(GameManager::fakescene, Fakescene::menu);

  engine.CreateObject("flow").AddComponent<GameManager>();
  // A second window, so that its first frame runs with the manager already present, which was not
  // so for the first one.
  auto& window = engine.CreateObject("window2").AddComponent<WindowBehavior>();
  engine.Step();
  window.StartGame();
  EXPECT_FALSE(window.Owner().ActiveSelf());
  EXPECT_EQ(GameManager::fakescene, Fakescene::gameplay);
}

// These members are built in this order, after the fixture's engine but before SetUp runs. The
// components are therefore added while no preference store is current; their first frame comes
// only in Start.
struct CountdownFixture : FlowFixture {
  GameManager& flow = engine.CreateObject("flow").AddComponent<GameManager>();
  eng::SceneObject& display = engine.CreateObject("go");
  CountDown& countdown = display.AddComponent<CountDown>();

  // Sets pause because SetUp leaves the state at play. The first frame is spent before the count
  // begins, so the steps a test takes afterwards are all counted. The method is called by its
  // name, and the check catches a name that is not found.
  void Start() {
    GameManager::gamecontroller = GameController::pause;
    countdown.gameManager = &flow;
    countdown.go = &display;
    engine.Step();
    ASSERT_TRUE(countdown.CallMethod("Countdown"));
  }
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  bool Started() const { return GameManager::fakescene == Fakescene::gameplay; }
};

TEST_F(CountdownFixture, StartsTheRunAfterThreeSecondsAndHidesAfterItsGo) {
  Start();
  EXPECT_DOUBLE_EQ(countdown.SecondsLeft(), 3.0);
  // A step is a sixtieth of a second, so three seconds take 180 steps: after 179 the run must not
  // have started, and one more starts it.
  Steps(179);
  EXPECT_FALSE(Started());
  Steps(1);
  EXPECT_TRUE(Started());
  EXPECT_EQ(GameManager::gamecontroller, GameController::play);
  // Exactly zero, so the remainder may not go negative or keep a rounding error.
  EXPECT_EQ(countdown.SecondsLeft(), 0.0);
  // "GO!" stays up for three quarters of a second of the ride.
  Steps(44);
  EXPECT_TRUE(display.ActiveSelf());
  // The 45th frame after the start: 45 / 60 is 0.75 seconds.
  Steps(1);
  EXPECT_FALSE(display.ActiveSelf());
}

// Thirty steps use up half a second, leaving 2.5, and the 600 paused steps must take nothing. The
// remaining 2.5 seconds are 150 steps, hence 149 and then one.
TEST_F(CountdownFixture, ThePlayersPauseHoldsItAndResumingGoesBackToIt) {
  Start();
  Steps(30);
  flow.PauseGame();
  Steps(600);  // ten seconds on the pause panel
  EXPECT_FALSE(Started());
  EXPECT_NEAR(countdown.SecondsLeft(), 2.5, 1e-6);
  // No run to resume yet: the count goes on from where it stood.
  flow.UnPauseGame();
  // The state stays at pause during the count, so it alone cannot tell a count from a player's
  // pause; Paused() does.
  EXPECT_EQ(GameManager::gamecontroller, GameController::pause);
  EXPECT_FALSE(flow.Paused());
  Steps(149);
  EXPECT_FALSE(Started());
  Steps(1);
  EXPECT_TRUE(Started());
  EXPECT_TRUE(flow.RunStarted());
  // Once the run is on, resuming is riding on.
  flow.PauseGame();
  EXPECT_EQ(GameManager::gamecontroller, GameController::pause);
  flow.UnPauseGame();
  EXPECT_EQ(GameManager::gamecontroller, GameController::play);
}

// The count runs on scaled time, so a scale of zero keeps all three seconds and the full 180 steps
// are still needed afterwards.
TEST_F(CountdownFixture, AFrozenTimeScaleHoldsItToo) {
  Start();
  engine.SetTimeScale(0.0f);
  Steps(600);
  EXPECT_DOUBLE_EQ(countdown.SecondsLeft(), 3.0);
  engine.SetTimeScale(1.0f);
  Steps(180);
  EXPECT_TRUE(Started());
}

TEST_F(FlowFixture, BootSceneLoadsTheLoadingSceneAfterHalfASecond) {
  engine.Scenes().Add("Boot",
                      [](eng::Engine& e) { e.CreateObject("boot").AddComponent<Startscene>(); });
  engine.Scenes().Add("Loading", [](eng::Engine& e) { e.CreateObject("loading"); });
  // Scenes are numbered in the order they were added, so 0 is Boot.
  engine.LoadScene(0);
  engine.Step();
  // Thirty steps are the half second; the new scene is active only after the step that follows.
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_EQ(engine.ActiveSceneName(), "Boot");
  EXPECT_FALSE(eng::Application::ScreenMaySleep());
  engine.Step();
  EXPECT_EQ(engine.ActiveSceneName(), "Loading");
  // The boot scene turned this off for the whole application, and TearDown does not restore it.
  eng::Application::SetScreenMaySleep(true);
}

TEST(LoadingLabel, ShowsWholePercentsThenOneHundred) {
  // A scene of many steps shows the label's whole range.
  eng::Preferences store;
  eng::Preferences::SetCurrent(&store);
  eng::Engine engine;
  eng::SceneDefinition big{"Big", {}};
  // One empty step is built per frame, so a thousand of them let the test stop at any tenth of a
  // percent of the build.
  for (int i = 0; i < 1000; ++i) big.steps.push_back([](eng::Engine&) {});
  engine.Scenes().Add("Loading", [](eng::Engine& e) {
    auto& object = e.CreateObject("loader");
    auto& bar = object.AddComponent<eng::Bar>();
    auto& label = e.CreateObject("percentage").AddComponent<eng::Label>();
    auto& loader = object.AddComponent<LoadAsync>();
    loader.sceneToLoad = "Big";
    loader.slider = &bar;
    loader.percentage = &label;
  });
  engine.Scenes().Add(big);
  engine.LoadScene(0);
  engine.Step();
  // Handles: the loading screen goes when the new scene takes over.
  eng::Ref<eng::Label> label = engine.FindObject("percentage")->GetComponent<eng::Label>();
  eng::Ref<eng::Bar> bar = engine.FindObject("loader")->GetComponent<eng::Bar>();
  engine.Step();
  EXPECT_EQ(label->Text(), "LOADING 0");
  // 0.899 of the way: 999 of 1000 steps is 0.8991.
  for (int i = 0; i < 999; ++i) engine.Step();
  // The percentage is cut, not rounded: 0.8991 gives 89, not 90. Building fills only the first 0.9
  // of the bar.
  EXPECT_EQ(label->Text(), "LOADING 89");
  EXPECT_LT(bar->Value(), 0.9f);
  engine.Step();  // built: shown for a frame before the switch
  // Loading is complete but the old scene must still be there, so the full bar is seen. Stops here
  // if the label is gone, since the next line uses it.
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Text(), "LOADING 100%");
  EXPECT_FLOAT_EQ(bar->Value(), 1.0f);
  engine.Step();
  // The handle turns false once its object is destroyed with the loading scene.
  EXPECT_FALSE(label);
  EXPECT_EQ(engine.ActiveSceneName(), "Big");
  eng::Preferences::SetCurrent(nullptr);
}

}  // namespace

#include "engine/ui/UiSystem.h"
#include "game/run/FPSDisplay.h"

namespace {

// Before half a second has passed there is no average and the text shows 0.0. Thirty steps then
// make 30 frames / 0.5 s = 60.
TEST(FPSDisplayTest, ShowsTheHalfSecondAverageInTheOverlay) {
  eng::Engine engine;
  engine.GetInput().SetScreenSize({800.0f, 450.0f});
  auto& fps = engine.CreateObject("fps").AddComponent<FPSDisplay>();
  auto& overlay = eng::UiSystem::Of(engine).Overlay();
  engine.Step();
  ASSERT_EQ(overlay.Entries().size(), 1u);
  EXPECT_EQ(overlay.Entries()[0].text, "FPS: 0.0");
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_NEAR(fps.Shown(), 60.0f, 0.01f);
  EXPECT_EQ(overlay.Entries()[0].text, "FPS: 60.0");
  // In the screen's lower right corner, the one the screens leave free.
  EXPECT_EQ(overlay.Entries()[0].area.max, glm::vec2(798.0f, 448.0f));
  EXPECT_EQ(overlay.Entries()[0].align, eng::TextAlign::LowerRight);
  // A frozen clock still counts real frames (and never divides zero by zero).
  engine.SetTimeScale(0.0f);
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_EQ(overlay.Entries()[0].text, "FPS: 60.0");
  (void)fps;
}

}  // namespace
