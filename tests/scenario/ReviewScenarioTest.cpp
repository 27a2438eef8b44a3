// The review prompt through the headless game: asked after the first crash of a program run
// and not after the second, never once the store's flow has completed, again in a later
// program run after a failed flow; while open it covers the results and takes the back key.
// On a phone platform the end of a game's interstitial waits until the prompt is closed.
#include <gtest/gtest.h>

#include "tests/scenario/ResultsScenario.h"

namespace {

using nlohmann::json;
using zxtest::Has;
using zxtest::kToResults;
using zxtest::Logged;

// From the results, another run (the countdown, then the same crash).
constexpr const char* kAgain =
    "click PlayAgain\nwait 3s\nwait 2\nkeydown Up\nwait 1.35s\n"
    "keyup Up\nwait 3.7s\n";

std::vector<std::string> EventNames(const json& lines) {
  std::vector<std::string> names;
  for (const json& line : lines) {
    if (line["call"] == "event") names.push_back(line["name"]);
  }
  return names;
}

using ReviewScenario = zxtest::ResultsScenario;

TEST_F(ReviewScenario, TheFirstCrashOfAProgramRunAsksAndTheSecondDoesNot) {
  const auto result = game_.Run(std::string(kToResults) + Dump("first.json") +
                                "click CloseReviewPopup\nwait 1\n" + kAgain + Dump("second.json"));
  ASSERT_EQ(result.exitCode, 0) << result.output;

  const json first = Read("first.json");
  const json& review = first["services"]["review"];
  EXPECT_TRUE(review["popupOpen"]);
  EXPECT_TRUE(review["shownThisSession"]);
  EXPECT_EQ(review["flow"], "idle");
  EXPECT_EQ(first["labels"]["TXT_ReviewTitle"], "ENJOYING THE RIDE?");
  EXPECT_EQ(first["labels"]["TXT_ReviewQuestion"],
            "Would you rate Zephyrax in the store? A few stars help other riders find the road.");
  // It covers the results: only its own controls can be pressed, and the back key is its.
  EXPECT_EQ(first["controls"], json({"Review", "CloseReviewPopup"})) << first["controls"];
  EXPECT_EQ(first["backKey"], "ReviewPopup");
  EXPECT_TRUE(first["labels"].contains("scorelabel")) << "the results are beneath it";

  const json second = Read("second.json");
  ASSERT_TRUE(second["labels"].contains("scorelabel")) << "the second results";
  EXPECT_FALSE(second["services"]["review"]["popupOpen"]);
  EXPECT_TRUE(Has(second["controls"], "PlayAgain"));
  EXPECT_EQ(second["services"]["review"]["stored"]["inAppReview_DidPlayerReview"], nullptr);
}

TEST_F(ReviewScenario, TheBackKeyDeclinesAndLeavesTheResultsAsTheyWere) {
  const auto result = game_.Run(std::string(kToResults) + "key Escape\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_FALSE(result.dump["services"]["review"]["popupOpen"]);
  EXPECT_EQ(result.dump["screen"], "gameplay") << "the results stayed, no menu, no pause";
  EXPECT_TRUE(Has(result.dump["controls"], "PlayAgain")) << result.dump["controls"];
  EXPECT_EQ(result.dump["backKey"], "ResultPopup");
}

TEST_F(ReviewScenario, AgreeingRunsTheStoresFlowAndNoLaterRunAsksAgain) {
  const auto result =
      game_.Run(std::string(kToResults) + "click Review\nwait 5\n" + Dump("agreed.json") + kAgain);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json agreed = Read("agreed.json");
  EXPECT_FALSE(agreed["services"]["review"]["popupOpen"]);
  EXPECT_EQ(agreed["services"]["review"]["flow"], "completed");
  EXPECT_EQ(agreed["prefs"]["inAppReview_DidPlayerReview"], 1);
  const std::vector<std::string> flow{"request_review_flow", "event request_completed",
                                      "launch_review_flow", "event launch_completed"};
  EXPECT_EQ(zxtest::Steps(agreed["services"]["review"]["calls"]), flow);
  // "rating_yes" with the show count, which the game's flow never raises.
  const auto events = EventNames(agreed["services"]["attribution"]);
  ASSERT_TRUE(Has(events, "rating_yes")) << agreed["services"]["attribution"].dump(1);
  for (const json& line : agreed["services"]["attribution"]) {
    if (line["name"] == "rating_yes") {
      EXPECT_EQ(line["attributes"], json::parse(R"([{"name":"impression_number",
                                                     "type":"int32","value":0}])"));
    }
  }
  EXPECT_TRUE(std::filesystem::exists(game_.DataDir() / "store_review.jsonl"));

  // A new program run, and the next: never asked again.
  const auto later = game_.Run(std::string(kToResults) + "wait 1\n");
  ASSERT_EQ(later.exitCode, 0) << later.output;
  EXPECT_FALSE(later.dump["services"]["review"]["popupOpen"]);
  EXPECT_FALSE(later.dump["services"]["review"]["shownThisSession"]);
  EXPECT_TRUE(Has(later.dump["controls"], "PlayAgain"));
}

TEST_F(ReviewScenario, AFailedFlowAsksAgainInALaterProgramRun) {
  for (const char* failing : {"request-error", "launch-error"}) {
    const auto failed = game_.Run(std::string(kToResults) + "click Review\nwait 5\n" + kAgain,
                                  std::string("--seed 1 --store-review ") + failing);
    ASSERT_EQ(failed.exitCode, 0) << failed.output;
    const char* code =
        std::string(failing) == "request-error" ? "StoreUnavailable" : "ReviewFlowFailed";
    EXPECT_TRUE(Logged(failed.dump, "error", code)) << failing;
    EXPECT_EQ(failed.dump["services"]["review"]["flow"], std::string("failed: ") + code);
    EXPECT_FALSE(failed.dump["prefs"].contains("inAppReview_DidPlayerReview")) << failing;
    EXPECT_FALSE(failed.dump["services"]["review"]["popupOpen"]) << "once per program run";

    const auto again = game_.Run(std::string(kToResults) + "wait 1\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_TRUE(again.dump["services"]["review"]["popupOpen"]) << failing;
  }
}

TEST_F(ReviewScenario, OnAPhoneTheInterstitialWaitsUntilThePromptIsClosed) {
  const auto result = game_.Run(std::string(kToResults) + "wait 2s\n" + Dump("asking.json") +
                                    "click CloseReviewPopup\nwait 1\n" + Dump("closed.json"),
                                "--seed 1 --platform android");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json asking = Read("asking.json");
  EXPECT_TRUE(asking["services"]["review"]["popupOpen"]);
  EXPECT_EQ(asking["services"]["ads"]["onScreen"], "none");
  EXPECT_TRUE(asking["services"]["ads"]["interstitialAvailable"]);
  const json closed = Read("closed.json");
  EXPECT_EQ(closed["services"]["ads"]["onScreen"], "interstitial");
  EXPECT_EQ(closed["backKey"], "TestAd");
}

}  // namespace
