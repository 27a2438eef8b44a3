// Ads through the headless game: on a phone platform an interstitial after a game, the game
// muted while it shows, the next one loaded after it closes, and its impression in both
// analytics records; on the desktop the wrapper stays idle.
#include <gtest/gtest.h>

#include "tests/scenario/ResultsScenario.h"

namespace {

using nlohmann::json;
using zxtest::kToResults;
using zxtest::Logged;
using zxtest::Scenario;

// Reads a file with one JSON value per line. A file that cannot be opened gives an empty vector,
// which the callers notice when they find no matching record; a malformed or blank line makes
// json::parse throw.
std::vector<json> JsonLines(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// A player who has rated the game: no review popup opens over the results.
class AdsScenario : public zxtest::ResultsScenario {
 protected:
  AdsScenario() : ResultsScenario({{"inAppReview_DidPlayerReview", 1}}) {}
};

TEST_F(AdsScenario, OnAndroidAGameEndsInAnInterstitialThatMutesTheGameUntilItCloses) {
  // Dumps the state twice, with the ad up and just after it is closed. The last second of waiting
  // lets the load that follows the closing finish, so that its ready event is in the final dump.
  const auto result = game_.Run(std::string(kToResults) + Dump("showing.json") +
                                    "click CloseAd\nwait 1\n" + Dump("closed.json") + "wait 1s\n",
                                "--seed 1 --platform android");
  ASSERT_EQ(result.exitCode, 0) << result.output;

  const json showing = Read("showing.json");
  // Checked first and fatally: without the results on show, everything said about the ad below
  // would be about the wrong moment.
  ASSERT_TRUE(showing["labels"].contains("scorelabel")) << "the results are on show";
  const json& ads = showing["services"]["ads"];
  EXPECT_TRUE(ads["alive"]);
  EXPECT_EQ(ads["key"], "zx-android-5f3a91c2");
  EXPECT_EQ(ads["onScreen"], "interstitial");
  // Muted means a master volume of exactly 0; the second dump must find it back at 1.
  EXPECT_EQ(showing["masterVolume"], 0.0);
  // The test-ad page takes every pointer: the results' controls lie under it.
  const auto& controls = showing["controls"];
  // Both of the test ad's own controls have to be reachable, and the script's "click CloseAd"
  // depends on the first.
  EXPECT_NE(std::find(controls.begin(), controls.end(), "CloseAd"), controls.end());
  EXPECT_NE(std::find(controls.begin(), controls.end(), "ClickAd"), controls.end());

  const json closed = Read("closed.json");
  EXPECT_EQ(closed["masterVolume"], 1.0);
  EXPECT_EQ(closed["services"]["ads"]["onScreen"], "none");

  const std::vector<std::string> steps = zxtest::Steps(result.dump["services"]["ads"]["calls"]);
  // The whole exchange in order, calls to the service and its events together. The impression
  // comes after the ad has opened and before it closes, and the second load_interstitial comes
  // only after the closed event, so no ad is requested while one is showing.
  const std::vector<std::string> expected{"start_event_dispatcher",
                                          "init",
                                          "event started",
                                          "load_interstitial",
                                          "event interstitial_ready",
                                          "event rewarded_availability_changed",
                                          "show_interstitial",
                                          "event interstitial_opened",
                                          "event interstitial_show_succeeded",
                                          "event impression",
                                          "close_ad",
                                          "event interstitial_closed",
                                          "load_interstitial",
                                          "event interstitial_ready"};
  EXPECT_EQ(steps, expected) << result.dump["services"]["ads"]["calls"].dump(1);
  EXPECT_TRUE(Logged(result.dump, "info", "[SceneScripts] I got InterstitialAdClosedEvent"));

  // The impression reached both analytics services, as the files in the data folder show.
  json impression;
  for (const json& line : JsonLines(game_.DataDir() / "analytics.jsonl")) {
    // Keeps the last match. With no match the value stays null, and the assertion below stops the
    // test before it is indexed.
    if (line["name"] == "ad_impression") impression = line;
  }
  ASSERT_FALSE(impression.is_null());
  std::vector<std::string> names;
  // Collects the names in file order, so the comparison fails on a swapped parameter as well as on
  // a missing or extra one.
  for (const json& parameter : impression["parameters"]) names.push_back(parameter["name"]);
  const std::vector<std::string> order{"ad_platform",      "currency",         "value",
                                       "ad_format",        "ad_source",        "ad_unit_name",
                                       "lifetime_revenue", "ad_impression_id", "country",
                                       "ab_group",         "segment_name",     "placement",
                                       "ad_unit_id",       "precision"};
  EXPECT_EQ(names, order) << impression.dump(1);
  // The indexes rest on the order just checked: 0 is ad_platform and 2 is value.
  EXPECT_EQ(impression["parameters"][0]["value"], "LocalAdMediation");
  EXPECT_EQ(impression["parameters"][2]["value"], 0.0125);

  json revenue;
  // This record marks its lines by "call" where the analytics file uses "name".
  for (const json& line : JsonLines(game_.DataDir() / "attribution.jsonl")) {
    if (line["call"] == "ad_revenue") revenue = line;
  }
  ASSERT_FALSE(revenue.is_null());
  EXPECT_EQ(revenue["platform"], "LocalAdMediation");
  EXPECT_EQ(revenue["currency"], "USD");
  // The same 0.0125 as in the analytics event: one impression has to report one revenue to both
  // services.
  EXPECT_EQ(revenue["revenue"], 0.0125);
  EXPECT_EQ(revenue["adType"], "interstitial");
}

// Escape stands for the back key and has to close the ad just as CloseAd does, sound included. The
// run uses the other phone platform, which has an app key of its own.
TEST_F(AdsScenario, TheBackKeyClosesTheTestAdAndTheResultsStayAsTheyWere) {
  const auto result =
      game_.Run(std::string(kToResults) + "key Escape\nwait 2\n", "--seed 1 --platform ios");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& ads = result.dump["services"]["ads"];
  EXPECT_EQ(ads["key"], "zx-ios-c27e4b08");
  EXPECT_EQ(ads["onScreen"], "none");
  EXPECT_EQ(result.dump["masterVolume"], 1.0);
  // The back key went to the ad, not to the game's pause.
  const auto& controls = result.dump["controls"];
  // UnPauseGame would be listed if the key had also reached the game and opened its pause panel.
  // PlayAgain shows that the results were not closed by it either.
  EXPECT_EQ(std::find(controls.begin(), controls.end(), "UnPauseGame"), controls.end())
      << controls.dump();
  EXPECT_NE(std::find(controls.begin(), controls.end(), "PlayAgain"), controls.end());
}

TEST_F(AdsScenario, OnTheDesktopNothingIsAskedOfTheAdServiceAndTheEndOfAGameSaysSo) {
  // No --platform flag here, which is what makes this the desktop run.
  const auto result = game_.Run(std::string(kToResults) + "wait 1s\n", "--seed 1");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& ads = result.dump["services"]["ads"];
  // The wrapper exists but was never started: no key, no calls and no ads.jsonl in the data
  // folder.
  EXPECT_TRUE(ads["alive"]);
  EXPECT_TRUE(ads["key"].is_null());
  EXPECT_FALSE(ads["started"]);
  EXPECT_TRUE(ads["calls"].empty()) << ads["calls"].dump(1);
  EXPECT_FALSE(std::filesystem::exists(game_.DataDir() / "ads.jsonl"));
  // The game still asks for an interstitial at its end and gets this error, so the line is
  // expected on the desktop and is no sign of a broken run.
  EXPECT_TRUE(Logged(result.dump, "error", "InterstitialVideo is not available."))
      << result.dump["log"].dump(1);
  // The volume is lowered only for an ad that shows; a refused one must leave the sound on.
  EXPECT_EQ(result.dump["masterVolume"], 1.0);
}

TEST_F(AdsScenario, ANetworkWithoutAdsLeavesTheGameAsItWas) {
  const auto result =
      game_.Run(std::string(kToResults) + "wait 5s\n", "--seed 1 --platform android --ads no-fill");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& ads = result.dump["services"]["ads"];
  EXPECT_EQ(ads["onScreen"], "none");
  EXPECT_TRUE(Logged(result.dump, "error", "InterstitialVideo is not available."));
  int loads = 0;
  // The comparison adds 1 for each load and 0 for any other step. After the load at 8.5 s, another
  // half second and a doubled pause of 8 s would put the next one at 17 s, past the end of the
  // run, so a longer wait in the script can change the count.
  for (const std::string& step : zxtest::Steps(ads["calls"])) loads += step == "load_interstitial";
  // About 15 s of play: loads at the start and 1.5, 4 and 8.5 s later (each failure half a
  // second after its load, then a pause of 1, 2, 4 s), not one every half second.
  EXPECT_EQ(loads, 4);
  EXPECT_EQ(result.dump["masterVolume"], 1.0);
}

TEST(AdsCommandLine, AnUnknownAdBehaviourIsABadFlag) {
  Scenario game;
  // A value outside the known list is refused at the start with exit code 2, and the message names
  // the five that are accepted, so a new behaviour has to be added to the text checked here.
  const auto result = game.Run("wait 1\n", "--ads sometimes");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("--ads takes fill, no-fill, load-error, show-error or no-revenue"),
            std::string::npos)
      << result.output;
}

}  // namespace
