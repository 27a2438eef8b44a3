// The ride's components on a bare engine, for the cases a whole game scene cannot set up
// exactly: the speed bar's bands and the engine's pitch, the results' arithmetic, a damaged
// save for the rider and the bike holder, and the effect helpers.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/garage/ShopManager.h"
#include "game/run/ComboLinkUI.h"
#include "game/run/CrabMovement.h"
#include "game/run/FxManager.h"
#include "game/run/GameManager.h"
#include "game/run/MotorSound.h"
#include "game/run/ResultManager.h"
#include "game/run/RideEffects.h"
#include "game/run/UI_Manager.h"

namespace {

// gtest builds a new fixture for each test, so the store and the engine start afresh while the
// static GameManager::gamecontroller does not. Members are destroyed in reverse order, so the
// engine goes before the store.
struct RideComponents : ::testing::Test {
  eng::Preferences store;
  eng::Engine engine;

  // The store is made current before the test body runs, because the components built there read
  // their saved values through the current store.
  void SetUp() override {
    eng::Preferences::SetCurrent(&store);
    GameManager::gamecontroller = GameController::pause;
  }
  // The current store is a plain pointer to a member of this fixture and would dangle once the
  // fixture is gone. The controller is put back to pause so that a value left by one test does not
  // reach the next.
  void TearDown() override {
    eng::Preferences::SetCurrent(nullptr);
    GameManager::gamecontroller = GameController::pause;
  }
};

// One speed against a top speed of 66. The pitch is 1 plus the speed's share of barMax and stops
// at 2: 40 lies in the middle band, so 1 + 40 / 49.5 is about 1.81.
struct BandCase {
  float speed;
  float barMax;
  float pitch;
};

TEST_F(RideComponents, TheComboRelayFiresTheNamedTriggerOnItsAnimator) {
  eng::SceneObject& panel = engine.CreateObject("ComboPanel");
  eng::Animator& animator = panel.AddComponent<eng::Animator>();
  ComboLinkUI& relay = panel.AddComponent<ComboLinkUI>();
  relay.PlayScoreAnim("NewCombo");  // without its animator: nothing
  EXPECT_FALSE(animator.IsTriggerSet("NewCombo"));
  relay.animator = &animator;
  relay.PlayScoreAnim("NewCombo");
  EXPECT_TRUE(animator.IsTriggerSet("NewCombo"));
  // A count of one shows that the call made without an animator was dropped and not held back to
  // fire later.
  EXPECT_EQ(animator.FiredCount("NewCombo"), 1u);
  EXPECT_FALSE(animator.IsTriggerSet("Finish"));
}

TEST_F(RideComponents, TheSpeedBarWorksLikeARevCounterOverThreeBands) {
  eng::SceneObject& hudObject = engine.CreateObject("hud");
  auto& hud = hudObject.AddComponent<UI_Manager>();
  eng::SceneObject& barObject = engine.CreateObject("bar");
  auto& fill = barObject.AddComponent<eng::Image>();
  auto& bar = barObject.AddComponent<eng::Bar>();
  auto& label = engine.CreateObject("speed").AddComponent<eng::Label>();
  hud.slideaway = &bar;
  hud.speedlabel = &label;
  engine.Step();  // the HUD's first frame finds the fill on the bar's object

  // Top speed 66: bands below 33, from 33 (a half) to 49.5 (three quarters), and above.
  const BandCase cases[] = {{30.0f, 33.0f, 1.0f + 30.0f / 33.0f},
                            {40.0f, 49.5f, 1.0f + 40.0f / 49.5f},
                            {50.0f, 66.0f, 1.0f + 50.0f / 66.0f},
                            {66.2f, 66.0f, 2.0f}};
  // The cases share one bar and run in order. The check of the bar's value after the loop depends
  // on 66.2 being the last speed shown.
  for (const BandCase& c : cases) {
    hud.SpeedUI(c.speed, 66.0f);
    EXPECT_FLOAT_EQ(bar.MaxValue(), c.barMax) << c.speed;
    EXPECT_FLOAT_EQ(UI_Manager::EnginePitch(c.speed, 66.0f), c.pitch) << c.speed;
    // The image is never set here directly. Its fill has to follow the bar's value within the
    // current band, for example 30 / 33 for the first case.
    EXPECT_FLOAT_EQ(fill.FillAmount(), bar.NormalisedValue()) << c.speed;
  }
  // Past the top speed the bar keeps its range and stands full.
  EXPECT_FLOAT_EQ(bar.Value(), 66.0f);
  // Twice 66.4 is 132.8 and the label reads 132, so the doubled speed is not rounded up to 133.
  hud.SpeedUI(66.4f, 80.0f);
  EXPECT_EQ(label.Text(), "132 km/h");
}

struct CoinCase {
  const char* shown;
  int highscoreBefore;
  int coins;
  int highscoreAfter;
};

TEST_F(RideComponents, TheResultsReadTheShownScoreAndPayEightHundredthsOfIt) {
  const CoinCase cases[] = {
      {"1234", 1000, 98, 1234}, {"1250", 5000, 100, 5000}, {"12", 0, 0, 12}, {"700", 700, 56, 700}};
  for (const CoinCase& c : cases) {
    // A separate engine for each case keeps the HUD and results of one case out of the next. The
    // store is the fixture's and carries over, which is why its values are set again below.
    eng::Engine game;
    store.SetInt("QB_highscore", c.highscoreBefore);
    // A purse that starts at 3 shows that the pay is added to it and does not replace it.
    store.SetInt("QB_coins", 3);
    auto& hud = game.CreateObject("hud").AddComponent<UI_Manager>();
    auto& score = game.CreateObject("score").AddComponent<eng::Label>();
    // The label's text is the source of the score, so it has to be written before EndGame runs.
    score.SetText(c.shown);
    hud.score = &score;
    auto& results = game.CreateObject("results").AddComponent<ResultManager>();
    auto& coins = game.CreateObject("coins").AddComponent<eng::Label>();
    auto& highscore = game.CreateObject("highscore").AddComponent<eng::Label>();
    results.coinsLabel = &coins;
    results.highscorelabel = &highscore;
    int reviews = 0;
    results.reviewHook = [&reviews] { ++reviews; };
    game.Step();
    results.EndGame(0, 200);  // the score argument is not used
    EXPECT_EQ(results.scoretotal, std::stoi(c.shown));
    EXPECT_EQ(coins.Text(), std::to_string(c.coins)) << c.shown;
    EXPECT_EQ(store.GetInt("QB_coins"), 3 + c.coins);
    EXPECT_EQ(store.GetInt("QB_highscore"), c.highscoreAfter);
    EXPECT_EQ(highscore.Text(), std::to_string(c.highscoreAfter));
    // A second call only offers the review again.
    results.EndGame(0, 200);
    // Still 3 + 98 = 101 for the first case: paying again would give 199. The review hook, by
    // contrast, runs once for each call.
    EXPECT_EQ(store.GetInt("QB_coins"), 3 + c.coins);
    EXPECT_EQ(reviews, 2);
    // The store outlives the case, so the key is removed to let the next case begin without it.
    store.DeleteKey("QB_adv");
  }
}

TEST_F(RideComponents, ALabelThatHoldsNoScoreCountsNothingAndSaysSo) {
  auto& hud = engine.CreateObject("hud").AddComponent<UI_Manager>();
  auto& score = engine.CreateObject("score").AddComponent<eng::Label>();
  hud.score = &score;  // never written
  auto& results = engine.CreateObject("results").AddComponent<ResultManager>();
  engine.Step();
  eng::LogCapture capture;
  // The 10 passed here must not stand in for the unreadable label, so the total stays 0 and no
  // coins are paid.
  results.EndGame(10, 0);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "not a score"));
  EXPECT_EQ(results.scoretotal, 0);
  EXPECT_EQ(store.GetInt("QB_coins"), 0);
}

// Plain copies of the rider's numbers, which stay valid after the engine that held the rider is
// gone.
struct RiderStats {
  float speedmax, acelleration, brakepower;
};

// The Scooter as it rides on a saved attribute list (a text, or a number where none belongs).
RiderStats RideOn(eng::Preferences& store, const eng::Preferences::Value& saved) {
  // get_if gives null when the value holds no text. The other branch takes it as a 32-bit number,
  // and std::get throws if it is neither.
  if (const auto* text = std::get_if<std::string>(&saved)) {
    store.SetString("QB_attributeslambreta", *text);
  } else {
    store.SetInt("QB_attributeslambreta", std::get<std::int32_t>(saved));
  }
  // The list must be in the store before the rider is added: its stats are read straight after
  // AddComponent, without a frame in between. The return copies them out before this local engine,
  // and the rider with it, is destroyed.
  eng::Engine game;
  const auto& rider = game.CreateObject("bike").AddComponent<CrabMovement>();
  return {rider.speedmax, rider.acelleration, rider.brakepower};
}

// EXPECT checks let all three stats be compared even when the first differs, and the text tells
// which case failed.
void ExpectSame(const RiderStats& got, const RiderStats& wanted, const std::string& what) {
  EXPECT_FLOAT_EQ(got.speedmax, wanted.speedmax) << what;
  EXPECT_FLOAT_EQ(got.acelleration, wanted.acelleration) << what;
  EXPECT_FLOAT_EQ(got.brakepower, wanted.brakepower) << what;
}

TEST_F(RideComponents, AnUnreadableAttributeListRidesOnTheBikesStartingPoints) {
  // The reference ride uses a sound list with the Scooter's starting points, so the damaged lists
  // are compared with real riding stats and not with fixed numbers.
  const RiderStats start = RideOn(store, std::string("3, 2, 4, 6"));
  for (const eng::Preferences::Value& saved :
       {eng::Preferences::Value(std::string()), eng::Preferences::Value(std::string("7, x")),
        eng::Preferences::Value(std::string("3, 2")), eng::Preferences::Value(5)}) {
    // The capture is made anew for each list, so the count of one error belongs to that list
    // alone.
    eng::LogCapture capture;
    ExpectSame(RideOn(store, saved), start, "a damaged list");
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "QB_attributeslambreta"));
    // Reading also mends the store: the starting points replace the damaged list. RideOn writes
    // the next damaged value over them.
    EXPECT_EQ(store.GetString("QB_attributeslambreta"), "3, 2, 4, 6");
  }
}

TEST_F(RideComponents, PointsBeyondZeroToTheBikesLimitsRideAsTheNearestOfThem) {
  // The Scooter's limits: 6, 6, 4, 9.
  struct Case {
    const char* saved;
    const char* within;
  } cases[] = {{"-5, -1, 4, -2147483648", "0, 0, 4, 0"},
               {"2147483647, 7, 4, 10", "6, 6, 4, 9"},
               {"-3, 6, 4, 100", "0, 6, 4, 9"}};
  for (const Case& c : cases) {
    // The list already within the limits rides first, before the capture opens, and gives the
    // stats that the list out of range must match.
    const RiderStats within = RideOn(store, std::string(c.within));
    eng::LogCapture capture;
    const RiderStats rode = RideOn(store, std::string(c.saved));
    ExpectSame(rode, within, c.saved);
    // Never backwards, never at 1.3e10.
    EXPECT_GT(rode.speedmax, 0.0f) << c.saved;
    EXPECT_LT(rode.speedmax, 1000.0f) << c.saved;
    // The points are limited one by one and written back: "-3, 6, 4, 100" becomes "0, 6, 4, 9",
    // with the two middle points unchanged.
    EXPECT_EQ(store.GetString("QB_attributeslambreta"), c.within);
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 1u) << c.saved;
  }
}

TEST_F(RideComponents, TheBikeHolderKeepsItsSelectionForABikeItDoesNotHave) {
  engine.CreateObject("flow").AddComponent<GameManager>();
  auto& shop = engine.CreateObject("shop").AddComponent<ShopManager>();
  eng::SceneObject& bike = engine.CreateObject("bike");
  // The bike starts hidden so that the later check can tell that ActiveMoto, not the set-up,
  // switched it on.
  bike.SetActive(false);
  bike.AddComponent<CrabMovement>();
  shop.motos = {&bike};
  shop.SelectMoto(0);
  eng::LogCapture capture;
  // With one bike in the list 0 is the only valid index. 7 lies past the end and -1 before the
  // start, and both must leave the earlier choice in place.
  shop.SelectMoto(7);
  shop.SelectMoto(-1);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "there is no bike 7"));
  EXPECT_EQ(shop.selectedMoto.Get(), &bike);
  shop.ActiveMoto();
  EXPECT_TRUE(bike.ActiveSelf());
  // ActiveMoto also hands the bike's rider to the GameManager, which is why the flow object was
  // created first.
  EXPECT_EQ(engine.FindComponent<GameManager>()->GetPlayer(), bike.GetComponent<CrabMovement>());
}

TEST_F(RideComponents, EffectsSwitchOnlyWhenTheyDifferAndTrailsAreSpentWithTheirAnchor) {
  auto& fx = engine.CreateObject("fx").AddComponent<FxManager>();
  eng::SceneObject& wind = engine.CreateObject("wind");
  wind.SetActive(false);
  fx.windfx = &wind;
  int made = 0;
  // The builder runs when a copy is made from the prefab, so the counter tells new copies from
  // reused ones.
  fx.firefx = eng::Prefab{"Fire", [&made](eng::SceneObject& root) {
                            ++made;
                            root.AddComponent<TrailMark>();
                            root.AddComponent<SpentWhenHidden>();
                          }};
  eng::SceneObject& anchor = engine.CreateObject("anchor");
  anchor.GetTransform().SetPosition({1, 2, 3});
  fx.WindFX(true);
  fx.WindFX(true);
  EXPECT_TRUE(wind.ActiveSelf());
  // Switching off a fire that was never lit must not build a copy just to hide it.
  fx.FireFX(false, &anchor);
  EXPECT_EQ(made, 0);
  fx.FireFX(true, &anchor);
  ASSERT_EQ(anchor.Children().size(), 1u);
  EXPECT_EQ(anchor.Children()[0]->GetTransform().Position(), glm::vec3(1, 2, 3));
  // Hiding the anchor spends the trails under it; the next one is a spent copy shown again,
  // last under the anchor and at its pose, as a new copy would be.
  eng::SceneObject& other = engine.CreateObject("Other", &anchor);
  anchor.SetActive(false);
  engine.Step();
  // The spent trail stays under the anchor, hidden, and is not destroyed. It is still first, ahead
  // of "Other".
  ASSERT_EQ(anchor.Children().size(), 2u);
  EXPECT_FALSE(anchor.Children()[0]->ActiveSelf());
  // The trail's own switch is off, so showing its anchor does not bring it back; that takes
  // another FireFX.
  anchor.SetActive(true);
  EXPECT_FALSE(anchor.Children()[0]->ActiveInHierarchy());
  anchor.GetTransform().SetPosition({4, 5, 6});
  fx.FireFX(true, &anchor);
  EXPECT_EQ(made, 1);
  ASSERT_EQ(anchor.Children().size(), 2u);
  // Reuse moves the trail behind "Other", so the order turns from trail, other to other, trail
  // while the count stays at two.
  EXPECT_EQ(anchor.Children()[0].get(), &other);
  EXPECT_TRUE(anchor.Children()[1]->ActiveInHierarchy());
  EXPECT_EQ(anchor.Children()[1]->GetTransform().Position(), glm::vec3(4, 5, 6));
  // A spent copy being destroyed (a scene unloading) is never shown again.
  anchor.SetActive(false);
  // No frame runs between Destroy and the next FireFX, so the hidden copy is already given up when
  // a trail is asked for. A count of two shows that a new one was built.
  engine.Destroy(*anchor.Children()[1]);
  anchor.SetActive(true);
  fx.FireFX(true, &anchor);
  EXPECT_EQ(made, 2);
}

TEST_F(RideComponents, ANearMissStreakClosesItselfAfterOnePointTwoSeconds) {
  eng::SceneObject& streak = engine.CreateObject("streak");
  streak.SetActive(false);
  streak.AddComponent<AutoClose>();
  streak.SetActive(true);
  // The 72nd step is the one that closes it, which fits steps of a sixtieth of a second: 72 / 60 =
  // 1.2, while 71 steps come to about 1.18.
  for (int i = 0; i < 71; ++i) engine.Step();
  EXPECT_TRUE(streak.ActiveSelf());
  engine.Step();
  EXPECT_FALSE(streak.ActiveSelf());
}

TEST_F(RideComponents, TheEngineLoopLoopsAndFallsSilentWithItsBike) {
  eng::AudioClip clip;
  // 1000 samples at 1000 a second make a clip of one second, so the update of three seconds below
  // runs well past its end.
  clip.sampleRate = 1000;
  clip.samples.assign(1000, 0.0f);
  engine.Audio().AddCategory("SFX");
  const eng::AudioClipId loop = engine.Audio().AddClip(clip);
  ASSERT_TRUE(engine.Audio().AddItem({"gp_engine", "SFX", loop, 1.0f, false}));
  eng::SceneObject& bike = engine.CreateObject("bike");
  auto& sound = bike.AddComponent<MotorSound>();
  sound.audioID = "gp_engine";
  sound.SetPitch(1.5f);
  sound.Play();
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_FLOAT_EQ(sound.Pitch(), 1.5f);
  engine.Audio().Update(3.0);  // longer than the clip: it loops
  EXPECT_TRUE(sound.IsPlaying());
  // Hiding the bike silences the loop at once, with no engine step or audio update in between.
  bike.SetActive(false);
  EXPECT_FALSE(sound.IsPlaying());
}

}  // namespace
