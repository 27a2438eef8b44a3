// Saved progress of the wrong type or form through the headless game: the game runs on a
// sound value, logs the key once, keeps the stored value aside, and charges no purchase that
// the damaged value would have spoilt.
#include <gtest/gtest.h>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::json;
using garagescenario::kPriceDelay;
using garagescenario::kToGarage;
using garagescenario::Player;
using zxtest::Scenario;

// How many log lines mention `text`.
int LogLines(const json& dump, const std::string& text) {
  int count = 0;
  for (const auto& line : dump["log"]) {
    // Adds 1 for a line that contains the text, however often it appears there, so the sum counts
    // lines and not matches.
    count += line["text"].get<std::string>().find(text) != std::string::npos;
  }
  return count;
}

TEST(SavedValuesScenario, AnOwnedBikesListThatDoesNotReadStillRidesAndSellsProperly) {
  // A number where text belongs, then text that gives no proper list, such as one naming bike 0
  // twice. Each value gets its own Scenario, so no prefs carry over from the one before.
  for (const json& saved : {json(0), json(""), json("0, 0")}) {
    Scenario game;
    game.WritePrefs(Player({{"QB_mymotos", saved}, {"QB_coins", 4321}}));
    auto result = game.Run(std::string(kToGarage) + Clicks({"MotoRight"}) + kPriceDelay +
                           Clicks({"OpenBuyMotoPopup", "BuyMotoCycle", "MotoLeft"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json& dump = result.dump;
    EXPECT_EQ(dump["prefs"]["QB_mymotos"], "0, 1") << saved;
    // Bike 1 is charged exactly once: 4321 - 3500 = 821.
    EXPECT_EQ(dump["prefs"]["QB_coins"], 821) << saved;
    EXPECT_EQ(dump["prefs"]["damaged.QB_mymotos"], saved);
    EXPECT_EQ(LogLines(dump, "QB_mymotos"), 1) << saved;
    // MotoLeft has gone back to bike 0, which must still count as owned and offer its play button.
    EXPECT_TRUE(dump["garage"]["buttons"]["play"]["shown"]) << saved;
    // And a ride starts.
    result = game.Run(std::string(kToGarage) + Clicks({"ActiveMoto"}) + "wait 3s\nwait 2\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.dump["runState"], "play") << saved;
    // No WritePrefs came between the two runs, so this one starts from the list the first run
    // left, "0, 1", which reads without a log line.
    EXPECT_EQ(LogLines(result.dump, "QB_mymotos"), 0) << saved;
  }
}

TEST(SavedValuesScenario, CoinsWrittenAsTextReadAsTheirNumberAndTheNextRideAddsToThem) {
  Scenario game;
  game.WritePrefs(Player({{"QB_coins", "4321"}}));
  // Holding W keeps the wheelie up until the bike falls backwards, well within the 6 s, so the
  // ride ends by itself and the results are up when the dump is taken.
  const auto result =
      game.Run(std::string(kToGarage) + Clicks({"ActiveMoto"}) +
               "wait 3s\nwait 1s\nkeydown W\nwait 6s\nkeyup W\nwait 2s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& dump = result.dump;
  // Indexing a const json with a missing key is undefined behaviour, so the label has to be there
  // before it is read.
  ASSERT_TRUE(dump["labels"].contains("coinsLabel")) << dump["labels"].dump();
  // What the ride pays is read from the results, so the sums below hold whatever the run earned.
  const int paid = std::stoi(dump["labels"]["coinsLabel"].get<std::string>());
  EXPECT_EQ(dump["prefs"]["QB_coins"], 4321 + paid);
  // Kept aside as the text it was, while QB_coins itself is now a number: json compares the two
  // types as unequal.
  EXPECT_EQ(dump["prefs"]["damaged.QB_coins"], "4321");
  EXPECT_EQ(LogLines(dump, "QB_coins"), 1);
  EXPECT_EQ(game.ReadPrefs()["QB_coins"], 4321 + paid);
}

TEST(SavedValuesScenario, AnAttributeListThatDoesNotReadIsSoldOnItsOwnBikesPointsOnly) {
  Scenario game;
  game.WritePrefs(Player({{"QB_mymotos", "0, 1"},
                          {"QB_coins", 1000},
                          {"QB_limits", "ATRIBUTOS LIMITADO"},
                          {"QB_attributeslambreta", "3, 2, 4, 6"},
                          {"QB_attributescross", "x"}}));
  // The attributes popup opens on bike 0 first, so bike 0's points have been on show before bike
  // 1's unreadable list is needed; they must not end up in bike 1's list.
  const auto result = game.Run(std::string(kToGarage) +
                               Clicks({"PopUpAttributes0", "CloseAttributesBuyPopup", "MotoRight",
                                       "PopUpAttributes0", "SetPlusAttribute"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& prefs = result.dump["prefs"];
  // Bike 1's own starting points, one more max speed point, at bike 1's price.
  EXPECT_EQ(prefs["QB_attributescross"], "5, 3, 5, 5");
  EXPECT_EQ(prefs["QB_attributeslambreta"], "3, 2, 4, 6");
  // One point at 250: 1000 - 250 = 750.
  EXPECT_EQ(prefs["QB_coins"], 750);
  EXPECT_EQ(prefs["damaged.QB_attributescross"], "x");
  EXPECT_EQ(LogLines(result.dump, "QB_attributescross"), 1);
}

TEST(SavedValuesScenario, PointsBelowZeroOrPastTheLimitRideWithinThem) {
  struct Case {
    const char* saved;
    const char* within;
  };
  // Each number is limited by itself: every -5 becomes 0 while the 4 beside it stays, and
  // 2147483647, the largest 32-bit int, comes down to 6 with the other three untouched.
  for (const Case& c : {Case{"-5, -5, 4, -5", "0, 0, 4, 0"},
                        Case{"2147483647, 2, 4, 6", "6, 2, 4, 6"}}) {
    Scenario game;
    game.WritePrefs(Player({{"QB_limits", "ATRIBUTOS LIMITADO"},
                            {"QB_attributeslambreta", c.saved}}));
    const auto result = game.Run(std::string(kToGarage) + Clicks({"ActiveMoto"}) +
                                 "wait 3s\nwait 2s\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json& rider = result.dump["rider"];
    EXPECT_EQ(result.dump["prefs"]["QB_attributeslambreta"], c.within);
    EXPECT_EQ(result.dump["prefs"]["damaged.QB_attributeslambreta"], c.saved);
    EXPECT_EQ(LogLines(result.dump, "QB_attributeslambreta"), 1) << c.saved;
    // Forward, at a bike's speed: never backwards, never at 1.3e10.
    EXPECT_GT(rider["speed"].get<double>(), 1.0) << c.saved;
    EXPECT_LT(rider["speedmax"].get<double>(), 100.0) << c.saved;
    EXPECT_GT(rider["distance"].get<double>(), 1.0) << c.saved;
  }
}

}  // namespace
