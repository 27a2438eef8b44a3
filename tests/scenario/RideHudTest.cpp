// The ride's HUD as a player reads it, in the headless game: the rev bar (empty before the
// run, gliding through the engine's bands without a jump), the wheelie's gauge and its
// warning near the tip, the see-through ride buttons, the gameplay page's word on the
// wheelie bonus, and the results' new best and balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ride/HudGauges.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/garage/GarageNumbers.h"
#include "tests/scenario/RideHarness.h"

namespace {

using nlohmann::json;
using zxtest::RideGame;

struct HudFixture : zxtest::RideFixtureBase {
  eng::SceneObject& Object(const char* name) {
    eng::SceneObject* found = game->Engine().FindObject(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  const eng::Image& Fill(const char* name) { return *Object(name).GetComponent<eng::Image>(); }
  bool Shown(const char* name) { return game->Engine().FindObject(name) != nullptr; }
  std::string Label(const char* name) { return game->Dump()["labels"].value(name, std::string()); }
};

TEST_F(HudFixture, TheRevBarIsEmptyBeforeTheRunAndGlidesThroughTheBandsWithoutAJump) {
  game = std::make_unique<RideGame>();
  game->noTraffic = true;
  // During the countdown the bike stands: the bar is empty.
  game->Until([&] { return zx::FindControl(game->Engine(), "SetFakeSceneStore").usable; });
  game->Click("SetFakeSceneStore");
  game->Frame();
  game->CloseIfShown("CloseTutorialStore");
  game->Click("ActiveMoto");
  game->CloseIfShown("CloseTutorialGameplay");
  game->Seconds(1.0);
  ASSERT_NE(GameManager::gamecontroller, GameController::play);
  EXPECT_EQ(Fill("RevFill").FillAmount(), 0.0f);
  ASSERT_TRUE(game->Until([] { return GameManager::gamecontroller == GameController::play; }));

  // From the start to the top speed: the fill follows the bar's reading through its three
  // bands (full at the top of each), never jumping from one frame to the next.
  const eng::Bar& bar = *game->Hud().slideaway;
  float last = Fill("RevFill").FillAmount();
  float biggestStep = 0.0f;
  int nearlyFull = 0;
  bool wasFull = false;
  for (int frame = 0; frame < 600; ++frame) {
    game->Frame();
    const float now = Fill("RevFill").FillAmount();
    biggestStep = std::max(biggestStep, std::fabs(now - last));
    last = now;
    const bool full = now > 0.9f;
    if (full && !wasFull) ++nearlyFull;
    wasFull = full;
  }
  EXPECT_LT(biggestStep, 0.08f);
  EXPECT_GE(nearlyFull, 2);  // the top of a band, then the top speed
  EXPECT_NEAR(last, bar.NormalisedValue(), 0.02f);
  // The bar itself keeps the HUD's bands: at top speed, the top speed's range.
  EXPECT_FLOAT_EQ(bar.MaxValue(), Rider().speedmax);
}

TEST_F(HudFixture, TheWheelieGaugeFillsGreenToRedAndWarnsBeforeTheTip) {
  Start();
  EXPECT_FALSE(Shown("WheeliePitch"));
  game->Press("ButtonNitro");
  float lastFill = 0.0f;
  double warnedAt = -1.0;
  double frames = 0;
  bool green = false;
  bool red = false;
  while (!Rider().Crashed() && frames < 120) {
    game->Frame();
    ++frames;
    if (!Shown("WheeliePitch")) continue;
    const eng::Image& fill = Fill("WheeliePitchFill");
    EXPECT_GE(fill.FillAmount(), lastFill);
    lastFill = fill.FillAmount();
    const float pitch = Rider().PitchDegrees();
    EXPECT_NEAR(fill.FillAmount(), pitch / content::WheelieGauge::TipDegrees(), 0.05f);
    green = green || (pitch < 30.0f && fill.colour.g > fill.colour.r);
    red = red || (pitch > 65.0f && fill.colour.r > 2.0f * fill.colour.g);
    if (warnedAt < 0.0 && Shown("TXT_TooSteep")) {
      warnedAt = frames;
      EXPECT_GE(pitch, content::WheelieGauge::kWarnDegrees);
      EXPECT_EQ(Label("TXT_TooSteep"), "TOO STEEP!");
    }
  }
  ASSERT_TRUE(Rider().Crashed());  // held from level, it tips over
  EXPECT_TRUE(green);
  EXPECT_TRUE(red);
  ASSERT_GE(warnedAt, 0.0);
  EXPECT_GE(frames - warnedAt, 12);  // at least a fifth of a second of warning
  EXPECT_GT(lastFill, 0.9f);
}

TEST_F(HudFixture, TheGaugeGoesWhenTheBikeIsBackOnBothWheels) {
  Start();
  game->Press("ButtonNitro");
  game->Seconds(0.5);
  EXPECT_TRUE(Shown("WheeliePitch"));
  EXPECT_FALSE(Shown("TXT_TooSteep"));
  game->Release("ButtonNitro");
  game->Seconds(1.0);
  EXPECT_FALSE(Rider().Crashed());
  EXPECT_FALSE(Shown("WheeliePitch"));
}

TEST_F(HudFixture, TheRideButtonsAreSeeThroughAndAtLeastTheirSize) {
  Start();
  for (const char* name : {"ButtonLeft", "ButtonRight", "ButtonBreak", "ButtonNitro"}) {
    eng::SceneObject& button = Object(name);
    EXPECT_LE(button.GetComponent<eng::Image>()->colour.a, 0.6f) << name;
    const eng::PixelRect rect = button.GetComponent<eng::UiRect>()->ScreenRect();
    EXPECT_GE(rect.Size().x, 170.0f) << name;
    EXPECT_GE(rect.Size().y, 170.0f) << name;
  }
}

TEST(GameplayPage, SaysHowTheWheelieBonusIsEarned) {
  RideGame game;  // a first launch: the page shows on the first ride from the garage
  ASSERT_TRUE(
      game.Until([&] { return zx::FindControl(game.Engine(), "SetFakeSceneStore").usable; }));
  game.Click("SetFakeSceneStore");
  game.Frame();
  game.CloseIfShown("CloseTutorialStore");
  game.Click("ActiveMoto");
  ASSERT_TRUE(zx::FindControl(game.Engine(), "CloseTutorialGameplay").usable);
  const std::string hint = game.Dump()["labels"].value("TXT_WheelieHint", std::string());
  EXPECT_NE(hint.find("WHEELIE BONUS"), std::string::npos) << hint;
  EXPECT_NE(hint.find("1.5 s"), std::string::npos) << hint;
}

// --- The results ---------------------------------------------------------------------

struct ResultsCase {
  const char* name;
  int highscore;  // before the run
  bool best;
};

class Results : public HudFixture, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(Results, ShowTheBalanceAndABeatenHighscoresMoment) {
  const ResultsCase& c = GetParam();
  Start({{"QB_coins", 1000}, {"QB_highscore", c.highscore}});
  HoldSpeed(60.0f);
  game->PlaceSolidCar(Rider().GetTransform().Position() + glm::vec3(0.0f, 0.0f, 40.0f));
  ASSERT_TRUE(game->UntilPlayAgain(30.0));  // the review question declined on the way
  game->Frame();
  const json dump = game->Dump();
  const auto coins = garage::ReadGroupedCount(dump["labels"]["coinsLabel"].get<std::string>());
  ASSERT_TRUE(coins) << dump["labels"]["coinsLabel"];
  EXPECT_EQ(dump["prefs"]["QB_coins"], 1000 + *coins);
  EXPECT_EQ(dump["labels"]["TXT_Balance"], "BALANCE:");
  // Grouped by three like the coins paid: "1,012".
  EXPECT_EQ(dump["labels"]["balanceLabel"], garage::GroupedCount(1000 + *coins));
  EXPECT_EQ(dump["labels"].contains("TXT_NewBest"), c.best);
  if (c.best) {
    EXPECT_EQ(dump["labels"]["TXT_NewBest"], "NEW BEST!");
  }
  const auto& played = game->Session().AudioStarted().Last();
  EXPECT_EQ(std::count(played.begin(), played.end(), "gp_newbest"), c.best ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Results,
    ::testing::Values(ResultsCase{"BeatingTheHighscore", 5, true},
                      ResultsCase{"ShortOfTheHighscore", 999999, false}),
    [](const ::testing::TestParamInfo<ResultsCase>& p) { return std::string(p.param.name); });

}  // namespace
