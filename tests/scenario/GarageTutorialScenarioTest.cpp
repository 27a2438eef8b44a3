// The tutorial pages through the headless game: each shows once in the life of the data
// folder, the gameplay page holds the countdown back until it is closed, later runs count
// down at once, and a play-again start counts down without passing the garage.
#include <gtest/gtest.h>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::Dumps;
using garagescenario::json;
using garagescenario::kToGarage;
using zxtest::Scenario;

bool Shows(const json& dump, const char* label) { return dump["labels"].contains(label); }

// The name of frame i's dump. Appended rather than "f" + ..., which g++ 12 warns about
// (-Wrestrict) once optimised.
std::string FrameDump(int i) { return std::string("f").append(std::to_string(i)); }

TEST(GarageTutorialScenario, EachPageShowsOnceAndTheCountdownFollows) {
  Scenario game;
  const Dumps dumps(game);
  auto result = game.Run(std::string(kToGarage) + dumps.At("store") +
                         Clicks({"CloseTutorialStore", "Menubackbutton", "SetFakeSceneStore"}) +
                         dumps.At("storeAgain") + Clicks({"ActiveMoto"}) + "wait 4s\n" +
                         dumps.At("gameplay") + Clicks({"CloseTutorialGameplay"}) +
                         dumps.At("countdown") + "wait 3s\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json store = dumps.Read("store");
  EXPECT_TRUE(Shows(store, "TXT_Tuto2"));
  EXPECT_EQ(store["prefs"]["QB_tutorialstore"], "store");  // marked the moment it shows
  EXPECT_FALSE(store["prefs"].contains("QB_tutorialgameplay"));
  EXPECT_FALSE(Shows(dumps.Read("storeAgain"), "TXT_Tuto2"));
  // The first run waits on its page: no countdown, no ride.
  const json gameplay = dumps.Read("gameplay");
  EXPECT_TRUE(Shows(gameplay, "TXT_Tuto1"));
  EXPECT_FALSE(Shows(gameplay, "CountDownNumber"));
  EXPECT_EQ(gameplay["runState"], "pause");
  EXPECT_EQ(gameplay["prefs"]["QB_tutorialgameplay"], "gameplay");
  EXPECT_TRUE(gameplay["rider"].is_object());  // the HUD is bound to the rider already
  const json countdown = dumps.Read("countdown");
  EXPECT_TRUE(Shows(countdown, "CountDownNumber"));
  EXPECT_FALSE(Shows(countdown, "TXT_Tuto1"));
  EXPECT_EQ(countdown["runState"], "pause");
  EXPECT_EQ(result.dump["runState"], "play");

  // A later launch: no page in the garage, the countdown at once.
  result = game.Run(std::string(kToGarage) + dumps.At("laterStore") + Clicks({"ActiveMoto"}) +
                    dumps.At("laterStart") + "wait 3s\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_FALSE(Shows(dumps.Read("laterStore"), "TXT_Tuto2"));
  const json laterStart = dumps.Read("laterStart");
  EXPECT_TRUE(Shows(laterStart, "CountDownNumber"));
  EXPECT_FALSE(Shows(laterStart, "TXT_Tuto1"));
  EXPECT_EQ(result.dump["runState"], "play");
}

TEST(GarageTutorialScenario, APlayAgainStartCountsDownOnTheFirstFrame) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(garagescenario::Player({{"QB_mymotos", "0"}, {"QB_actualmoto", 0}}));
  // A ride ended by a wheelie held too long, the results (the review question declined),
  // then play again.
  std::string script = std::string(kToGarage) + Clicks({"ActiveMoto"}) +
                       "wait 3s\nwait 2\nkeydown W\nwait 6s\nkeyup W\nwait 2s\n"
                       "click CloseReviewPopup\nwait 2\nclick PlayAgain\n";
  for (int i = 0; i < 60; ++i) script.append("wait 1\n").append(dumps.At(FrameDump(i)));
  script += "wait 3s\n";
  const auto result = game.Run(script);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The reloaded game scene's first frame is the first with a fresh rider.
  int first = -1;
  for (int i = 0; i < 60 && first < 0; ++i) {
    const json frame = dumps.Read(FrameDump(i));
    if (frame["rider"].is_object() && frame["rider"]["distance"] == 0.0) first = i;
  }
  ASSERT_GE(first, 0);
  // From the game scene's first frame on the countdown shows, and no page does.
  const json start = dumps.Read(FrameDump(first));
  EXPECT_TRUE(Shows(start, "CountDownNumber")) << start["labels"].dump();
  EXPECT_FALSE(Shows(start, "TXT_Tuto1"));
  EXPECT_EQ(result.dump["runState"], "play");
}

}  // namespace
