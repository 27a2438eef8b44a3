// The ride's start through the headless game: the countdown held by the player's pause and
// taken up again on resume, the gameplay page and the back key, "GO!", and the play-again
// start that never shows the menu.
#include <gtest/gtest.h>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::Dumps;
using garagescenario::json;
using garagescenario::Player;
using zxtest::Scenario;

// A first launch: both tutorial pages on the way into the first ride.
const std::string kToGameplayPage = std::string("wait 2s\n") +
                                    Clicks({"SetFakeSceneStore", "CloseTutorialStore",
                                            "ActiveMoto"});

bool Lists(const json& dump, const char* control) {
  for (const auto& name : dump["controls"]) {
    if (name == control) return true;
  }
  return false;
}

TEST(RideStartScenario, PausingDuringTheCountdownHoldsItAndResumingTakesItUpAgain) {
  Scenario game;
  const Dumps dumps(game);
  const auto result = game.Run(kToGameplayPage + Clicks({"CloseTutorialGameplay"}) +
                               "wait 30\nkey Escape\nwait 1200\n" + dumps.At("held") +
                               Clicks({"UnPauseGame"}) + "wait 60\n" + dumps.At("resumed") +
                               "wait 80\n" + dumps.At("last") + "wait 20\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // Twenty seconds behind the panel: no ride, no crash, no results; the count stands.
  const json held = dumps.Read("held");
  EXPECT_EQ(held["runState"], "pause");
  EXPECT_FALSE(held["rider"]["crashed"]);
  EXPECT_EQ(held["rider"]["distance"], 0.0);
  EXPECT_TRUE(Lists(held, "UnPauseGame"));
  EXPECT_FALSE(Lists(held, "PlayAgain"));
  EXPECT_FALSE(held["labels"].contains("scorelabel"));
  EXPECT_EQ(held["labels"]["CountDownNumber"], "3");
  // The count shows beneath the panel, which is drawn over it.
  int number = -1, panelMenu = -1;
  for (int i = 0; i < static_cast<int>(held["layout"]["labels"].size()); ++i) {
    const json& label = held["layout"]["labels"][i];
    if (label["name"] == "CountDownNumber") number = i;
    if (label["name"] == "TXT_Menu") panelMenu = i;
  }
  EXPECT_GE(number, 0);
  EXPECT_LT(number, panelMenu);
  // Resumed, the countdown goes on from 2.5 s: no ride before it ends.
  const json resumed = dumps.Read("resumed");
  EXPECT_EQ(resumed["runState"], "pause");
  EXPECT_EQ(resumed["labels"]["CountDownNumber"], "2");
  EXPECT_FALSE(Lists(resumed, "UnPauseGame"));
  EXPECT_EQ(dumps.Read("last")["runState"], "pause");
  EXPECT_EQ(result.dump["runState"], "play");
  EXPECT_EQ(result.dump["labels"]["CountDownNumber"], "GO!");
}

TEST(RideStartScenario, TheBackKeyOnTheGameplayPageClosesItAndNothingBehindIt) {
  Scenario game;
  const Dumps dumps(game);
  const auto result = game.Run(kToGameplayPage + dumps.At("page") + "key Escape\nwait 2\n" +
                               dumps.At("closed") + "wait 3s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(dumps.Read("page")["backKey"], "TutorialGameplay");
  const json closed = dumps.Read("closed");
  EXPECT_FALSE(closed["labels"].contains("TXT_Tuto1"));
  EXPECT_FALSE(Lists(closed, "UnPauseGame"));  // no pause panel behind it
  EXPECT_TRUE(closed["labels"].contains("CountDownNumber"));
  EXPECT_EQ(closed["runState"], "pause");
  EXPECT_EQ(result.dump["runState"], "play");
  EXPECT_TRUE(result.dump["backKey"].is_null());
}

TEST(RideStartScenario, TheCountdownSaysGoAsTheRunStartsThenHides) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player());
  const auto result = game.Run(std::string("wait 2s\n") + Clicks({"SetFakeSceneStore"}) +
                               "click ActiveMoto\nwait 30\n" + dumps.At("three") +
                               "wait 60\n" + dumps.At("two") + "wait 60\n" + dumps.At("one") +
                               "wait 40\n" + dumps.At("go") + "wait 1s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(dumps.Read("three")["labels"]["CountDownNumber"], "3");
  EXPECT_EQ(dumps.Read("two")["labels"]["CountDownNumber"], "2");
  EXPECT_EQ(dumps.Read("one")["labels"]["CountDownNumber"], "1");
  const json go = dumps.Read("go");
  EXPECT_EQ(go["runState"], "play");
  EXPECT_EQ(go["labels"]["CountDownNumber"], "GO!");
  EXPECT_FALSE(result.dump["labels"].contains("CountDownNumber"));
  EXPECT_EQ(result.dump["runState"], "play");
}

TEST(RideStartScenario, PlayAgainNeverShowsTheMenuForAFrame) {
  Scenario game;
  const Dumps dumps(game);
  // A player who has rated the game: no review question over the results.
  game.WritePrefs(Player({{"inAppReview_DidPlayerReview", 1}}));
  std::string script = std::string("wait 2s\n") + Clicks({"SetFakeSceneStore", "ActiveMoto"}) +
                       "wait 3s\nwait 1s\nkeydown W\nwait 6s\nkeyup W\nwait 2s\nclick PlayAgain\n";
  for (int frame = 0; frame < 4; ++frame) {
    script += "wait 1\n" + dumps.At("frame" + std::to_string(frame));
  }
  const auto result = game.Run(script + "wait 3.5s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  for (int frame = 0; frame < 4; ++frame) {
    const json dump = dumps.Read("frame" + std::to_string(frame));
    EXPECT_FALSE(Lists(dump, "SetFakeSceneStore")) << frame << ": " << dump["controls"].dump();
    EXPECT_FALSE(Lists(dump, "OpenSettings")) << frame;
    EXPECT_FALSE(dump["labels"].contains("Title")) << frame;  // the menu's title
  }
  EXPECT_EQ(result.dump["runState"], "play");
}

}  // namespace
