// The dump's controls and layout: only what a click would reach is listed as a control, and
// the layout says where each control is and what covers it.
#include <gtest/gtest.h>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::json;
using garagescenario::kToGarage;
using garagescenario::Player;
using zxtest::Scenario;

const json* Placed(const json& dump, const std::string& name) {
  for (const json& control : dump["layout"]["controls"]) {
    if (control["name"] == name) return &control;
  }
  return nullptr;
}

TEST(ControlsDump, APopupLeavesOnlyItsOwnControlsToClick) {
  Scenario game;
  game.WritePrefs(Player({{"QB_coins", 100}}));
  const auto result = game.Run(std::string(kToGarage) + Clicks({"MotoRight", "OpenBuyMotoPopup"}) +
                               "wait 30\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& dump = result.dump;
  EXPECT_EQ(dump["controls"], json({"BuyMotoCycle", "CloseBuyMotoPopup"}));
  // What the popup hides is still laid out, and said to be covered.
  for (const char* hidden :
       {"Menubackbutton", "MotoLeft", "OpenBuyMotoPopup", "PopUpAttributes0"}) {
    const json* placed = Placed(dump, hidden);
    ASSERT_TRUE(placed) << hidden;
    EXPECT_EQ((*placed)["cover"], "fully") << hidden;
    EXPECT_TRUE((*placed)["onScreen"]) << hidden;
  }
  const json* confirm = Placed(dump, "BuyMotoCycle");
  ASSERT_TRUE(confirm);
  EXPECT_EQ((*confirm)["cover"], "none");
  EXPECT_EQ((*confirm)["coveredBy"], json::array());
  EXPECT_EQ(dump["layout"]["screen"], json({1280, 720}));

  // The same script clicking what the popup covers is refused, as the list said.
  const auto refused = game.Run(std::string(kToGarage) + Clicks({"MotoRight", "OpenBuyMotoPopup",
                                                                 "MotoLeft"}));
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.output.find("control \"MotoLeft\" is covered by"), std::string::npos)
      << refused.output;
}

TEST(ControlsDump, TheResolutionSetsTheScreenTheLayoutIsMeasuredOn) {
  Scenario game;
  game.WritePrefs(Player());
  const auto result = game.Run("wait 2s\n", "--seed 1 --resolution 844x390");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["layout"]["screen"], json({844, 390}));
  const json* play = Placed(result.dump, "SetFakeSceneStore");
  ASSERT_TRUE(play);
  const json& rect = (*play)["rect"];
  EXPECT_LE(rect[0].get<double>() + rect[2].get<double>(), 844);
  EXPECT_LE(rect[1].get<double>() + rect[3].get<double>(), 390);

  const auto bad = game.Run("wait 1\n", "--resolution 844by390");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("--resolution takes WIDTHxHEIGHT"), std::string::npos) << bad.output;
}

}  // namespace
