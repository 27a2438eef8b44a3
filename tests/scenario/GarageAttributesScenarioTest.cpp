// Attribute points through the headless game: the prices along a bike's upgrade path, a sale
// that needs one coin more than the price, the bars, and the bought points in the next ride.
#include <gtest/gtest.h>

#include "game/garage/GarageNumbers.h"
#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::Dumps;
using garagescenario::json;
using garagescenario::kToGarage;
using garagescenario::Player;
using garage::GroupedCount;
using zxtest::Scenario;

json Kinds(int base, int extra) {
  json kinds = json::array();
  for (int i = 0; i < base; ++i) kinds.push_back("base");
  for (int i = 0; i < extra; ++i) kinds.push_back("extra");
  return kinds;
}

TEST(GarageAttributesScenario, TheCustomsBrakingCostsMoreWithEveryPointUpToItsLimit) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player({{"QB_coins", 10000}, {"QB_mymotos", "0, 1"}, {"QB_actualmoto", 1}}));
  std::string script = kToGarage;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    script += Clicks({"PopUpAttributes3"}) + dumps.At("price" + n) + Clicks({"SetPlusAttribute"}) +
              dumps.At("sold" + n);
  }
  // At its limit the braking control is off: the script cannot press it.
  script += "click PopUpAttributes3\n";
  const auto result = game.Run(script);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("control \"PopUpAttributes3\" is not interactable"),
            std::string::npos)
      << result.output;

  const char* prices[] = {"270", "459", "648", "837", "1,026"};
  const int costs[] = {270, 459, 648, 837, 1026};
  int coins = 10000;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i);
    const json priced = dumps.Read("price" + n);
    EXPECT_EQ(priced["attributes"]["price"], prices[i]) << i;
    EXPECT_EQ(priced["labels"]["moneyText"], prices[i]) << i;  // shown in the open popup
    EXPECT_TRUE(priced["attributes"]["popups"]["buy"]) << i;
    const json sold = dumps.Read("sold" + n);
    coins -= costs[i];
    EXPECT_EQ(sold["prefs"]["QB_coins"], coins) << i;
    EXPECT_EQ(sold["garage"]["labels"]["money"], GroupedCount(coins)) << i;
    EXPECT_EQ(sold["prefs"]["QB_attributescross"], "4, 3, 5, " + std::to_string(6 + i)) << i;
    EXPECT_FALSE(sold["attributes"]["popups"]["buy"]) << i;  // closed on every sale
    EXPECT_EQ(sold["attributes"]["bars"][3]["filled"], Kinds(5, i + 1)) << i;
    EXPECT_EQ(sold["attributes"]["bars"][3]["limit"], 10) << i;
    EXPECT_EQ(sold["attributes"]["bars"][3]["buy"], i < 4) << i;
  }
  EXPECT_EQ(coins, 10000 - 270 - 459 - 648 - 837 - 1026);
  // The other bars are as they were.
  EXPECT_EQ(result.dump["attributes"]["bars"][0]["filled"], Kinds(4, 0));
  EXPECT_TRUE(result.dump["attributes"]["bars"][0]["buy"]);
}

TEST(GarageAttributesScenario, APointCostsOneCoinMoreThanItsPrice) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player({{"QB_coins", 250}}));
  auto result = game.Run(std::string(kToGarage) + dumps.At("fresh") +
                         Clicks({"PopUpAttributes0", "SetPlusAttribute"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The Scooter after the first start: all its points are its own.
  const json fresh = dumps.Read("fresh")["attributes"];
  EXPECT_EQ(fresh["bars"][0]["filled"], Kinds(3, 0));
  EXPECT_EQ(fresh["bars"][0]["limit"], 6);
  EXPECT_EQ(fresh["bars"][1]["filled"], Kinds(2, 0));
  EXPECT_EQ(fresh["bars"][2]["filled"], Kinds(4, 0));
  EXPECT_EQ(fresh["bars"][2]["limit"], 4);
  EXPECT_FALSE(fresh["bars"][2]["buy"]);  // handling starts at its limit
  EXPECT_EQ(fresh["bars"][3]["filled"], Kinds(6, 0));
  EXPECT_EQ(fresh["bars"][3]["limit"], 9);
  const json& refused = result.dump;
  EXPECT_EQ(refused["attributes"]["price"], "250");
  EXPECT_TRUE(refused["attributes"]["popups"]["noFunds"]);
  EXPECT_EQ(refused["attributes"]["shortfall"], "0");
  EXPECT_EQ(refused["labels"]["nomoneyText"], "0");
  EXPECT_EQ(refused["prefs"]["QB_coins"], 250);
  EXPECT_EQ(refused["prefs"]["QB_attributeslambreta"], "3, 2, 4, 6");

  game.WritePrefs(Player({{"QB_coins", 251}}));
  result = game.Run(std::string(kToGarage) + Clicks({"PopUpAttributes0", "SetPlusAttribute"}) +
                    dumps.At("sold") + Clicks({"PopUpAttributes0"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json sold = dumps.Read("sold");
  EXPECT_EQ(sold["prefs"]["QB_coins"], 1);
  EXPECT_EQ(sold["prefs"]["QB_attributeslambreta"], "4, 2, 4, 6");
  EXPECT_EQ(sold["attributes"]["bars"][0]["filled"], Kinds(3, 1));
  EXPECT_FALSE(sold["attributes"]["popups"]["noFunds"]);
  EXPECT_FALSE(sold["attributes"]["popups"]["buy"]);
  EXPECT_EQ(result.dump["attributes"]["price"], "425");  // the next point
}

TEST(GarageAttributesScenario, BoughtPointsRaiseTheRidersStatsInTheNextRun) {
  Scenario game;
  const Dumps dumps(game);
  // 250 + 300 + 270 for a point of max speed, acceleration and braking leave 1.
  game.WritePrefs(Player({{"QB_coins", 821}}));
  const auto result =
      game.Run(std::string(kToGarage) +
               Clicks({"PopUpAttributes0", "SetPlusAttribute", "PopUpAttributes1",
                       "SetPlusAttribute", "PopUpAttributes3", "SetPlusAttribute", "ActiveMoto"}) +
               "wait 3s\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["prefs"]["QB_coins"], 1);
  EXPECT_EQ(result.dump["prefs"]["QB_attributeslambreta"], "4, 3, 4, 7");
  EXPECT_EQ(result.dump["runState"], "play");
  const json& rider = result.dump["rider"];
  ASSERT_TRUE(rider.is_object()) << result.dump.dump(1);
  EXPECT_EQ(rider["bike"], 0);
  // 45 + 7 per max speed point, 3 + 3 per acceleration point, 30 + 5 per braking point: the
  // Scooter's own points ride at 66, 9 and 60.
  EXPECT_FLOAT_EQ(rider["speedmax"].get<float>(), 73.0f);
  EXPECT_FLOAT_EQ(rider["acelleration"].get<float>(), 12.0f);
  EXPECT_FLOAT_EQ(rider["brakepower"].get<float>(), 65.0f);
}

}  // namespace
