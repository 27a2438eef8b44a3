// The whole loop through the headless game: a ride earns coins, the garage sells a bike and
// a point for them, and the next ride is on the new bike with the point.
#include <gtest/gtest.h>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::Dumps;
using garagescenario::json;
using garagescenario::kPriceDelay;
using garagescenario::kToGarage;
using garagescenario::Player;
using zxtest::Scenario;

TEST(GarageLoopScenario, RideEarnBuyABikeAndAPointThenRideTheNewBike) {
  Scenario game;
  const Dumps dumps(game);
  // The Custom (3,500) and its first max speed point (250) cost 3,750: 20 coins short.
  constexpr int kStart = 3730;
  game.WritePrefs(Player({{"QB_coins", kStart}}));
  const std::string ride =
      // Off the lane of the first car, a stretch of road, then a wheelie too far.
      "wait 4s\nkeydown Left\nwait 1s\nkeyup Left\nwait 12s\nkeydown Up\nwait 1.5s\nkeyup Up\n"
      "wait 4.5s\n";
  const auto result = game.Run(
      std::string(kToGarage) + Clicks({"ActiveMoto"}) + ride + dumps.At("results") +
      // The first results of a program run ask for a review; the player declines.
      Clicks({"CloseReviewPopup", "Menu"}) + "wait 2s\n" +
      Clicks({"SetFakeSceneStore", "MotoRight"}) + kPriceDelay +
      Clicks({"OpenBuyMotoPopup", "BuyMotoCycle", "PopUpAttributes0", "SetPlusAttribute"}) +
      dumps.At("bought") + Clicks({"ActiveMoto"}) + "wait 3s\nwait 1s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;

  const json results = dumps.Read("results");
  ASSERT_TRUE(results["labels"].contains("coinsLabel")) << results["labels"].dump();
  const int earned = std::stoi(results["labels"]["coinsLabel"].get<std::string>());
  EXPECT_GT(earned, 20);  // the ride paid for the point
  EXPECT_EQ(results["prefs"]["QB_coins"], kStart + earned);

  const json bought = dumps.Read("bought");
  EXPECT_EQ(bought["prefs"]["QB_mymotos"], "0, 1");
  EXPECT_EQ(bought["prefs"]["QB_actualmoto"], 1);
  EXPECT_EQ(bought["prefs"]["QB_attributescross"], "5, 3, 5, 5");
  EXPECT_EQ(bought["prefs"]["QB_coins"], kStart + earned - 3500 - 250);

  EXPECT_EQ(result.dump["runState"], "play");
  const json& rider = result.dump["rider"];
  ASSERT_TRUE(rider.is_object()) << result.dump.dump(1);
  EXPECT_EQ(rider["bike"], 1);
  EXPECT_FLOAT_EQ(rider["speedmax"].get<float>(), 80.0f);  // 45 + 7 x (4 + 1)
  EXPECT_GT(rider["distance"].get<float>(), 0.0f);
  // The progress is on the disk.
  EXPECT_EQ(game.ReadPrefs()["QB_mymotos"], "0, 1");
}

}  // namespace
