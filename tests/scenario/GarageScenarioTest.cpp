// The garage through the headless game, from prepared saved progress: buying bikes and
// colours with one coin more than the price, the bike list after purchases, colour previews
// and refunds, the equip button, and the browse limits.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::Dumps;
using garagescenario::json;
using garagescenario::kPriceDelay;
using garagescenario::kToGarage;
using garagescenario::Player;
using zxtest::Scenario;

// Looks through the dump's audio list for an exact match of the cue's id. An empty list gives
// false, so a check that a cue did not play also passes when nothing was started at all.
bool Started(const json& dump, const char* id) {
  for (const auto& started : dump["audio"]) {
    if (started == id) return true;
  }
  return false;
}

// Two runs, one on each side of the price: with 3,500 coins for a 3,500 bike the sale is refused,
// with 3,501 it goes through and leaves 1.
TEST(GarageScenario, ABikeCostsOneCoinMoreThanItsPriceAndThePopupComesBackAfterARefusal) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player({{"QB_coins", 3500}}));
  // The price delay must come before the "offer" dump, as the price label is still empty a frame
  // after browsing. The last click follows the "refused" dump, so only result.dump shows what
  // closing the refusal does.
  auto result = game.Run(std::string(kToGarage) + Clicks({"MotoRight"}) + kPriceDelay +
                         dumps.At("offer") + Clicks({"OpenBuyMotoPopup", "BuyMotoCycle"}) +
                         dumps.At("refused") + Clicks({"OpenPopupCancel"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // Taken by value on purpose: the parsed dump is a temporary that is gone after this statement,
  // and a reference into it would dangle.
  const json offer = dumps.Read("offer")["garage"];
  EXPECT_EQ(offer["index"], 1);
  EXPECT_EQ(offer["labels"]["motoPrice"], "3,500");
  EXPECT_EQ(offer["labels"]["motoPricePOPUP"], "3,500");
  EXPECT_TRUE(offer["lock"]);
  EXPECT_TRUE(offer["buttons"]["playBuy"]["shown"]);
  EXPECT_TRUE(offer["buttons"]["buy"]["interactable"]);
  EXPECT_FALSE(offer["buttons"]["play"]["shown"]);

  const json refused = dumps.Read("refused");
  // The shortfall shown is 3,500 - 3,500 = 0, although the sale is refused: having exactly the
  // price is not enough.
  EXPECT_EQ(refused["garage"]["labels"]["textNoFounds"], "0");
  EXPECT_TRUE(refused["garage"]["popups"]["noFunds"]);
  EXPECT_FALSE(refused["garage"]["popups"]["buyMoto"]);  // the refusal stands alone
  EXPECT_EQ(refused["prefs"]["QB_coins"], 3500);
  EXPECT_EQ(refused["prefs"]["QB_mymotos"], "0");
  EXPECT_EQ(refused["prefs"]["QB_actualmoto"], 0);
  // Its control brings the bike's purchase popup back.
  EXPECT_TRUE(result.dump["garage"]["popups"]["buyMoto"]);
  EXPECT_FALSE(result.dump["garage"]["popups"]["noFunds"]);

  game.WritePrefs(Player({{"QB_coins", 3501}}));
  // No price delay here: the purchase is made a few frames after browsing, so the charge of 3,500
  // may not depend on the labels having filled.
  result =
      game.Run(std::string(kToGarage) + Clicks({"MotoRight", "OpenBuyMotoPopup", "BuyMotoCycle"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& bought = result.dump;
  EXPECT_EQ(bought["prefs"]["QB_coins"], 1);
  EXPECT_EQ(bought["prefs"]["QB_mymotos"], "0, 1");
  EXPECT_EQ(bought["prefs"]["QB_actualmoto"], 1);  // equipped at once
  // The same list in two forms: the saved progress keeps it as text joined with ", ", the garage's
  // own state as an array of numbers.
  EXPECT_EQ(bought["garage"]["mymotos"], json({0, 1}));
  EXPECT_EQ(bought["garage"]["labels"]["money"], "1");
  EXPECT_EQ(bought["garage"]["labels"]["money2"], "1");
  EXPECT_FALSE(bought["garage"]["popups"]["buyMoto"]);
  EXPECT_FALSE(bought["garage"]["lock"]);
  EXPECT_TRUE(bought["garage"]["buttons"]["play"]["shown"]);
  EXPECT_FALSE(bought["garage"]["buttons"]["playBuy"]["shown"]);
  // Buying has equipped the bike already, so there is nothing left for the equip button to do.
  EXPECT_FALSE(bought["garage"]["buttons"]["equip"]["interactable"]);
  EXPECT_FALSE(Started(bought, "ui_buy"));  // a bike plays no purchase cue
  // The new bike's attribute buttons are on.
  EXPECT_TRUE(bought["attributes"]["bars"][0]["buy"]);
}

// The dearer bike is bought first so that the order bought differs from the order of the bikes: a
// sorted list would read "0, 1, 3".
TEST(GarageScenario, TheBikeListGrowsInTheOrderBought) {
  Scenario game;
  // 3,500 for the Custom and 34,000 for the Sport leave 3.
  game.WritePrefs(Player({{"QB_coins", 37503}}));
  // Three steps right reach bike 3: 37,503 - 34,000 = 3,503. Two steps left reach bike 1: 3,503 -
  // 3,500 = 3. Both sales keep the rule that at least one coin must be left over.
  const auto result =
      game.Run(std::string(kToGarage) +
               Clicks({"MotoRight", "MotoRight", "MotoRight", "OpenBuyMotoPopup", "BuyMotoCycle",
                       "MotoLeft", "MotoLeft", "OpenBuyMotoPopup", "BuyMotoCycle"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["prefs"]["QB_mymotos"], "0, 3, 1");
  EXPECT_EQ(result.dump["prefs"]["QB_coins"], 3);
  // Each purchase equips its bike, so the last one bought is the one left equipped.
  EXPECT_EQ(result.dump["prefs"]["QB_actualmoto"], 1);
  EXPECT_EQ(result.dump["garage"]["mymotos"], json({0, 3, 1}));
  // Each bought bike starts with colour 0.
  EXPECT_EQ(result.dump["prefs"]["QB_colorsraiabuza"], "0");
  EXPECT_EQ(game.ReadPrefs()["QB_mymotos"], "0, 3, 1");
}

TEST(GarageScenario, ColoursArePreviewedRefundedAndBoughtForOneCoinMoreThanTheirPrice) {
  Scenario game;
  const Dumps dumps(game);
  // Indexed by colour number: the paint expected for colours 0, 1 and 2 of the first bike.
  const json paints = {{0.45, 0.85, 0.74}, {0.95, 0.88, 0.70}, {0.95, 0.45, 0.60}};
  // Rounds each channel to two decimals, since json compares floating-point numbers exactly: a
  // dumped 0.4499999 becomes 45 / 100 and equals the 0.45 in the table. The result is a new value,
  // so a temporary dump may be passed in.
  auto paint = [](const json& dump) {
    const json& c = dump["garage"]["paints"][0]["colour"];
    return json({std::round(c[0].get<double>() * 100) / 100,
                 std::round(c[1].get<double>() * 100) / 100,
                 std::round(c[2].get<double>() * 100) / 100});
  };
  game.WritePrefs(Player({{"QB_coins", 600}}));
  // Colour 2 is tried on and given back before colour 1 is tried and refused, so the refusal
  // starts from the owned colour with all 600 coins.
  auto result = game.Run(std::string(kToGarage) + dumps.At("start") +
                         Clicks({"OpenColors", "SetPriceColor2"}) +
                         dumps.At("preview") + Clicks({"RefoundColor"}) + dumps.At("refunded") +
                         Clicks({"SetPriceColor1", "BuyColor"}) + dumps.At("refused") +
                         Clicks({"OpenPopupCancel"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(paint(dumps.Read("start")), paints[0]);
  // The preview is stored and painted at once, before any payment.
  const json preview = dumps.Read("preview");
  EXPECT_EQ(preview["prefs"]["QB_actualmotocolor0"], 2);
  EXPECT_EQ(paint(preview), paints[2]);
  EXPECT_TRUE(preview["garage"]["popups"]["buyColor"]);
  EXPECT_EQ(preview["garage"]["labels"]["motoPriceColorPOPUP"], "600");
  // The ride-ready Scooter is drawn with the same paint.
  EXPECT_GT(preview["garage"]["paints"][0]["rideParts"].get<int>(), 0);
  const json refunded = dumps.Read("refunded");
  EXPECT_EQ(refunded["prefs"]["QB_actualmotocolor0"], 0);
  EXPECT_EQ(paint(refunded), paints[0]);
  EXPECT_FALSE(refunded["garage"]["popups"]["buyColor"]);
  // The preview took no coins, so giving it back returns none either.
  EXPECT_EQ(refunded["prefs"]["QB_coins"], 600);
  const json refused = dumps.Read("refused");
  EXPECT_EQ(refused["garage"]["labels"]["textNoFounds"], "0");
  EXPECT_TRUE(refused["garage"]["popups"]["noFunds"]);
  EXPECT_EQ(refused["prefs"]["QB_colorslambreta"], "0");
  // After a refused colour the colour popup comes back (not the bike's).
  EXPECT_TRUE(result.dump["garage"]["popups"]["buyColor"]);
  EXPECT_FALSE(result.dump["garage"]["popups"]["buyMoto"]);
  // The same control brings back the bike's popup after a refused bike, so the garage has to keep
  // which kind of purchase was tried last.
  EXPECT_EQ(result.dump["garage"]["lastAttempt"], "colour");

  game.WritePrefs(Player({{"QB_coins", 601}}));
  result = game.Run(std::string(kToGarage) + Clicks({"OpenColors", "SetPriceColor1", "BuyColor"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& bought = result.dump;
  EXPECT_EQ(bought["prefs"]["QB_coins"], 1);
  EXPECT_EQ(bought["prefs"]["QB_colorslambreta"], "0, 1");
  EXPECT_EQ(bought["prefs"]["QB_actualmotocolor0"], 1);  // the bought colour stays on
  EXPECT_EQ(paint(bought), paints[1]);
  EXPECT_TRUE(Started(bought, "ui_buy"));
  EXPECT_FALSE(bought["garage"]["popups"]["buyColor"]);
  const json& colour = bought["garage"]["colors"][1];
  EXPECT_TRUE(colour["unlocked"]);
  EXPECT_TRUE(colour["choose"]);
  EXPECT_FALSE(colour["buy"]);
  EXPECT_EQ(bought["garage"]["labels"]["money"], "1");
}

// Covers the button's three states: shown but off on the equipped bike, hidden on one not owned,
// shown and on for one owned but not equipped.
TEST(GarageScenario, TheEquipButtonIsOnlyForAnOwnedBikeThatIsNotTheEquippedOne) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player({{"QB_mymotos", "0, 2"}}));
  // The last two clicks leave the garage and enter it again, so result.dump describes the reopened
  // garage, while the named dumps hold the steps before.
  const auto result =
      game.Run(std::string(kToGarage) + dumps.At("scooter") + Clicks({"MotoRight"}) +
               dumps.At("custom") + Clicks({"MotoRight"}) + dumps.At("offroad") +
               Clicks({"SelectMoto"}) + dumps.At("equipped") + Clicks({"MotoLeft", "MotoLeft"}) +
               dumps.At("back") + Clicks({"Menubackbutton", "SetFakeSceneStore"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // Parses the named dump afresh on each call and returns a copy of the button's state, which
  // outlives the parsed file.
  auto equip = [&](const char* name) { return dumps.Read(name)["garage"]["buttons"]["equip"]; };
  EXPECT_FALSE(equip("scooter")["interactable"]);  // already equipped
  EXPECT_TRUE(equip("scooter")["shown"]);
  EXPECT_FALSE(equip("custom")["shown"]);  // not owned: the mark closes
  EXPECT_FALSE(dumps.Read("custom")["garage"]["equippedMark"]);
  EXPECT_TRUE(equip("offroad")["shown"]);
  EXPECT_TRUE(equip("offroad")["interactable"]);
  EXPECT_FALSE(equip("equipped")["interactable"]);
  EXPECT_EQ(dumps.Read("equipped")["prefs"]["QB_actualmoto"], 2);
  EXPECT_TRUE(equip("back")["interactable"]);  // the Scooter is owned and no longer equipped
  // The garage opens again on the equipped bike.
  EXPECT_EQ(result.dump["garage"]["index"], 2);
  EXPECT_FALSE(result.dump["garage"]["buttons"]["equip"]["interactable"]);
}

TEST(GarageScenario, BrowsingStopsAtTheFirstAndTheLastBike) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player());
  // The final click is written out bare because the run ends on it; the dumps before it are on
  // disk by then and can still be read.
  const auto result =
      game.Run(std::string(kToGarage) + dumps.At("first") + Clicks({"MotoRight", "MotoRight"}) +
               dumps.At("early") + kPriceDelay + dumps.At("filled") + Clicks({"MotoRight"}) +
               kPriceDelay + dumps.At("last") + "click MotoRight\n");
  // At the last bike the right control is off: the script cannot press it.
  EXPECT_EQ(result.exitCode, 2);
  // Bad command-line flags also end with exit code 2, so the message is what ties the failure to
  // this control.
  EXPECT_NE(result.output.find("control \"MotoRight\" is not interactable"), std::string::npos)
      << result.output;
  const json first = dumps.Read("first")["garage"];
  EXPECT_EQ(first["index"], 0);
  EXPECT_FALSE(first["buttons"]["left"]["interactable"]);
  EXPECT_TRUE(first["buttons"]["right"]["interactable"]);
  // The price labels of a bike not owned fill a quarter of a second after it shows.
  EXPECT_EQ(dumps.Read("early")["garage"]["labels"]["motoPrice"], "");
  EXPECT_EQ(dumps.Read("filled")["garage"]["labels"]["motoPrice"], "12,500");
  const json last = dumps.Read("last")["garage"];
  EXPECT_EQ(last["index"], 3);
  EXPECT_TRUE(last["buttons"]["left"]["interactable"]);
  EXPECT_FALSE(last["buttons"]["right"]["interactable"]);
  EXPECT_EQ(last["labels"]["motoPrice"], "34,000");
  // The bike's name is among the dump's top-level labels, not the garage's, hence the second read
  // of the same dump.
  EXPECT_EQ(dumps.Read("last")["labels"]["MotoName"], "Sport");
}

}  // namespace

namespace {

// A preview is written to the progress before it is paid for, so quitting in the middle of an
// offer must put the owned colour back. With 100,000 coins at hand, lack of money cannot be why
// nothing was bought.
TEST(GarageScenario, QuittingOnAColourOfferLeavesTheColourTheBikeOwns) {
  Scenario game;
  game.WritePrefs(Player({{"QB_coins", 100000}}));
  const auto result =
      game.Run(std::string(kToGarage) + Clicks({"OpenColors", "SetPriceColor3"}) + "app quit\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(game.ReadPrefs()["QB_actualmotocolor0"], 0);
  EXPECT_EQ(game.ReadPrefs()["QB_colorslambreta"], "0");
  EXPECT_EQ(game.ReadPrefs()["QB_coins"], 100000);
}

}  // namespace
