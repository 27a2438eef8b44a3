// The back key through the headless game, as a phone's back button works: an open popup,
// panel or page takes it first (and only it), and with none open it is the screen's.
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

constexpr const char* kBack = "key Escape\nwait 2\n";
// From the menu into a ride of the equipped bike, past its countdown.
constexpr const char* kToRide =
    "wait 2s\nclick SetFakeSceneStore\nwait 2\nclick ActiveMoto\nwait 3s\nwait 2\n";
// A wheelie held until it tips over, and the crash's 3.5 s: the results.
constexpr const char* kToResults = "wait 1s\nkeydown W\nwait 6s\nkeyup W\nwait 2s\n";

json Popups(const json& dump) { return dump["garage"]["popups"]; }

TEST(BackKeyScenario, InTheGarageItClosesTheBikePopupFirstAndLeavesNothingOpenForLater) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player({{"QB_coins", 100000}}));
  const auto result = game.Run(std::string(kToGarage) + Clicks({"MotoRight"}) + kPriceDelay +
                               Clicks({"OpenBuyMotoPopup"}) + dumps.At("open") + kBack +
                               dumps.At("closed") + kBack + dumps.At("left") +
                               Clicks({"SetFakeSceneStore"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(dumps.Read("open")["backKey"], "BuyMotoPopup");
  const json closed = dumps.Read("closed");
  EXPECT_EQ(closed["screen"], "store");  // still in the garage
  EXPECT_FALSE(Popups(closed)["buyMoto"]);
  EXPECT_TRUE(closed["backKey"].is_null());
  EXPECT_EQ(dumps.Read("left")["screen"], "menu");  // the second press leaves it
  // The next visit opens on no popup: nothing to confirm over another bike.
  EXPECT_EQ(Popups(result.dump), json({{"buyMoto", false}, {"buyColor", false},
                                       {"noFunds", false}}));
  EXPECT_EQ(result.dump["prefs"]["QB_mymotos"], "0");
  EXPECT_EQ(result.dump["prefs"]["QB_coins"], 100000);
}

TEST(BackKeyScenario, OnTheColourPopupItRefundsThePreview) {
  Scenario game;
  game.WritePrefs(Player({{"QB_coins", 100000}}));
  auto result = game.Run(std::string(kToGarage) + Clicks({"OpenColors", "SetPriceColor3"}) + kBack);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["screen"], "store");
  EXPECT_FALSE(Popups(result.dump)["buyColor"]);
  EXPECT_EQ(result.dump["prefs"]["QB_actualmotocolor0"], 0);
  EXPECT_EQ(result.dump["prefs"]["QB_colorslambreta"], "0");
  EXPECT_EQ(result.dump["prefs"]["QB_coins"], 100000);
  // The next launch's ride is painted in the colour the bike owns.
  result = game.Run(kToRide);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["prefs"]["QB_actualmotocolor0"], 0);
}

TEST(BackKeyScenario, OnTheNotEnoughCoinsPopupItGoesBackToTheOfferThenCancelsIt) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player({{"QB_coins", 10}}));
  const auto result = game.Run(std::string(kToGarage) +
                               Clicks({"OpenColors", "SetPriceColor2", "BuyColor"}) +
                               dumps.At("refused") + kBack + dumps.At("offer") + kBack +
                               dumps.At("cancelled"));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(dumps.Read("refused")["backKey"], "NoFundsPopup");
  const json offer = dumps.Read("offer");
  EXPECT_EQ(offer["backKey"], "BuyColorPopup");
  EXPECT_EQ(offer["prefs"]["QB_actualmotocolor0"], 2);  // the preview is still on
  const json cancelled = dumps.Read("cancelled");
  EXPECT_EQ(cancelled["screen"], "store");
  EXPECT_TRUE(cancelled["backKey"].is_null());
  EXPECT_EQ(cancelled["prefs"]["QB_actualmotocolor0"], 0);
}

TEST(BackKeyScenario, OnTheAttributePopupsItClosesThem) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player({{"QB_coins", 10}}));
  const auto result = game.Run(std::string(kToGarage) + Clicks({"PopUpAttributes0"}) +
                               dumps.At("offer") + kBack + dumps.At("closed") +
                               Clicks({"PopUpAttributes0", "SetPlusAttribute"}) +
                               dumps.At("refused") + kBack);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(dumps.Read("offer")["backKey"], "AttributesBuyPopup");
  EXPECT_TRUE(dumps.Read("closed")["backKey"].is_null());
  EXPECT_EQ(dumps.Read("closed")["screen"], "store");
  EXPECT_EQ(dumps.Read("refused")["backKey"], "AttributesNoFundsPopup");
  EXPECT_TRUE(result.dump["backKey"].is_null());
  EXPECT_EQ(result.dump["screen"], "store");
}

TEST(BackKeyScenario, OnTheGaragesFirstVisitPageItClosesThePageOnly) {
  Scenario game;
  const Dumps dumps(game);
  const auto result = game.Run(std::string("wait 2s\n") + Clicks({"SetFakeSceneStore"}) +
                               dumps.At("page") + kBack);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(dumps.Read("page")["backKey"], "TutorialStore");
  EXPECT_EQ(result.dump["screen"], "store");
  EXPECT_TRUE(result.dump["backKey"].is_null());
  EXPECT_FALSE(result.dump["labels"].contains("TXT_Tuto2"));
}

TEST(BackKeyScenario, OnTheSettingsPanelItClosesThePanelInsteadOfQuitting) {
  Scenario game;
  const auto result =
      game.Run(std::string("wait 2s\n") + Clicks({"OpenSettings"}) + kBack + "wait 30\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_GT(result.dump["frame"].get<int>(), 150);  // still running
  EXPECT_EQ(result.dump["screen"], "menu");
  EXPECT_TRUE(result.dump["backKey"].is_null());
  EXPECT_EQ(result.dump["controls"], json({"SetFakeSceneStore", "OpenSettings"}));
}

TEST(BackKeyScenario, OnThePausePanelItResumes) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player());
  const auto result =
      game.Run(std::string(kToRide) + kBack + dumps.At("paused") + kBack + "wait 10\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json paused = dumps.Read("paused");
  EXPECT_EQ(paused["runState"], "pause");
  EXPECT_EQ(paused["backKey"], "PausePanel");
  EXPECT_EQ(result.dump["runState"], "play");
  EXPECT_TRUE(result.dump["backKey"].is_null());
}

TEST(BackKeyScenario, TheResultsKeepItAndGoBackToTheMenu) {
  Scenario game;
  const Dumps dumps(game);
  // A player who has rated the game: no review popup opens over the results.
  game.WritePrefs(Player({{"inAppReview_DidPlayerReview", 1}}));
  const auto result =
      game.Run(std::string(kToRide) + kToResults + dumps.At("results") + kBack + "wait 5\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json results = dumps.Read("results");
  ASSERT_TRUE(results["labels"].contains("scorelabel")) << results["labels"].dump();
  EXPECT_EQ(results["backKey"], "ResultPopup");
  // No pause panel opened beneath: the game scene is back on its menu.
  EXPECT_EQ(result.dump["screen"], "menu");
  EXPECT_EQ(result.dump["controls"], json({"SetFakeSceneStore", "OpenSettings"}));
}

}  // namespace
