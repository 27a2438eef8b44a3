// The services through the headless game: the backend comes up, remote values arrive from a
// file, and the game's analytics events reach both outside services in order, with a
// finished combo reported right after the event that finishes it.
#include <gtest/gtest.h>

#include "tests/scenario/ScenarioHarness.h"

namespace {

using zxtest::Scenario;

std::vector<std::string> EventNames(const nlohmann::json& lines) {
  std::vector<std::string> names;
  for (const auto& line : lines) {
    if (line["call"] == "event") names.push_back(line["name"]);
  }
  return names;
}

TEST(ServicesScenario, RemoteValuesArriveAndEventsReachBothServicesWithTheirCombo) {
  Scenario game;
  const auto config = game.DataDir() / "remote.json";
  std::ofstream(config) << nlohmann::json{
      {"AnalyticsEventComboRules", R"({"TwoRuns": {"run_end": 2}})"},
      {"inAppReview_MaxShowCount", "3"}}.dump();
  const auto result = game.Run(
      "wait 2s\n"
      "event run_end score=120 speed=66.5 bike=Scooter\n"
      "wait 1\n"
      "event run_end score=80\n"
      "wait 2\n",
      "--seed 1 --remote-config '" + config.string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto& services = result.dump["services"];
  EXPECT_TRUE(services["backendReady"]);
  EXPECT_TRUE(services["remoteConfig"]["initialized"]);
  EXPECT_EQ(services["remoteConfig"]["snapshot"]["inAppReview_MaxShowCount"], "3");

  const std::vector<std::string> expected{"run_end", "run_end", "TwoRuns"};
  EXPECT_EQ(EventNames(services["analytics"]), expected) << services["analytics"].dump(1);
  EXPECT_EQ(EventNames(services["attribution"]), expected) << services["attribution"].dump(1);
  EXPECT_EQ(services["comboCounts"]["run_end"], 2);
  EXPECT_EQ(services["comboCounts"]["TwoRuns"], 1);

  // The same lines went to the files in the data folder.
  std::ifstream analytics(game.DataDir() / "analytics.jsonl");
  int lines = 0;
  for (std::string line; std::getline(analytics, line);) lines += line.find("run_end") != std::string::npos;
  EXPECT_EQ(lines, 2);

  // A later launch remembers the combo: it is never reported again.
  const auto again = game.Run("wait 2s\nevent run_end\nwait 2\n",
                              "--seed 1 --remote-config '" + config.string() + "'");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(EventNames(again.dump["services"]["analytics"]), std::vector<std::string>{"run_end"});
  EXPECT_EQ(again.dump["services"]["comboCounts"]["run_end"], 3);
}

// Combo rules that cannot be read are logged once, naming their key, and the game goes on
// without combos: whether the analytics manager is first used after the values arrived (here
// by the dump) or before (by an event at the start).
TEST(ServicesScenario, UnreadableComboRulesAreLoggedOnceAndTheGameGoesOn) {
  for (const char* rules : {"5", "not JSON", "[]", "", R"({"A": {"x": "2"}})"}) {
    for (const char* script : {"wait 10\n", "event early\nwait 10\n"}) {
      Scenario game;
      std::ofstream(game.DataDir() / "remote_config.json")
          << nlohmann::json{{"AnalyticsEventComboRules", rules}}.dump();
      const auto result = game.Run(script);
      ASSERT_EQ(result.exitCode, 0) << rules << "\n" << result.output;
      ASSERT_TRUE(result.dump.is_object()) << rules;
      int errors = 0;
      for (const auto& line : result.dump["log"]) {
        if (line["level"] != "error") continue;
        ++errors;
        EXPECT_NE(line["text"].get<std::string>().find("AnalyticsEventComboRules"),
                  std::string::npos) << line;
      }
      EXPECT_EQ(errors, 1) << rules << " " << script << result.dump["log"].dump(1);
      EXPECT_TRUE(result.dump["services"]["remoteConfig"]["initialized"]);
    }
  }
}

// The count of an event logged just before the game ends is in the count file: the pending
// write is made when the game quits (the script's end, app quit) or pauses.
TEST(ServicesScenario, CountsLoggedRightBeforeTheEndAreWritten) {
  for (const char* script : {"wait 10\nevent last\n", "wait 10\nevent last\napp quit\n"}) {
    Scenario game;
    const auto result = game.Run(script);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::ifstream in(game.DataDir() / "Vantorel.Analytics.eventCount.data");
    ASSERT_TRUE(in) << script;
    EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json::parse(R"({"last": 1})")) << script;
  }
}

// The script's event parameters reach the services as the nearest double to what is written.
TEST(ServicesScenario, EventDecimalsAreReadCorrectlyRounded) {
  Scenario game;
  const auto result =
      game.Run("wait 2s\nevent e a=0.3 b=123.456 c=-0.1 d=.5 n=7 t=1.2.3 u=1e3\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto& line = result.dump["services"]["analytics"].back();
  ASSERT_EQ(line["name"], "e") << line;
  const nlohmann::json expected = nlohmann::json::parse(R"([
      {"name": "a", "type": "double", "value": 0.3},
      {"name": "b", "type": "double", "value": 123.456},
      {"name": "c", "type": "double", "value": -0.1},
      {"name": "d", "type": "double", "value": 0.5},
      {"name": "n", "type": "int64", "value": 7},
      {"name": "t", "type": "text", "value": "1.2.3"},
      {"name": "u", "type": "text", "value": "1e3"}])");
  EXPECT_EQ(line["parameters"], expected);
  // The same reading for a script's seconds and tilt.
  const auto waited = game.Run("wait 0.3s\n");
  EXPECT_EQ(waited.dump["frame"], 18);
}

// The remote values' cache answers only for the file it was filled from, as that file was:
// a new or changed values file, or another one given on the command line, is fetched again.
TEST(ServicesScenario, AChangedOrOtherValuesFileIsFetchedAgain) {
  Scenario game;
  auto maxShow = [&](const std::string& flags) {
    const auto result = game.Run("wait 10\n", "--seed 1 " + flags);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const auto& snapshot = result.dump["services"]["remoteConfig"]["snapshot"];
    return snapshot.value("inAppReview_MaxShowCount", std::string("none"));
  };
  const auto file = game.DataDir() / "remote_config.json";
  EXPECT_EQ(maxShow(""), "none");  // no file: an empty fetch, cached
  std::ofstream(file) << R"({"inAppReview_MaxShowCount": "3"})";
  EXPECT_EQ(maxShow(""), "3");
  std::ofstream(file) << R"({"inAppReview_MaxShowCount": "5"})";
  EXPECT_EQ(maxShow(""), "5");
  const auto other = game.DataDir() / "other.json";
  std::ofstream(other) << R"({"inAppReview_MaxShowCount": "9"})";
  EXPECT_EQ(maxShow("--remote-config '" + other.string() + "'"), "9");
  EXPECT_EQ(maxShow(""), "5");
}

// An unchanged file is answered from the cache for 12 hours, then fetched again.
TEST(ServicesScenario, AnUnchangedValuesFileIsCachedForTwelveHours) {
  Scenario game;
  std::ofstream(game.DataDir() / "remote_config.json") << R"({"k": "1"})";
  const auto first = game.Run("wait 10\n", "--seed 1 --now 2025-03-01T00:00:00Z");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  auto fetchedAt = [&] {
    std::ifstream in(game.DataDir() / "remote_config_cache.json");
    return nlohmann::json::parse(in)["fetchedAt"].get<std::int64_t>();
  };
  const std::int64_t firstFetch = fetchedAt();
  game.Run("wait 10\n", "--seed 1 --now 2025-03-01T11:59:00Z");
  EXPECT_EQ(fetchedAt(), firstFetch) << "within 12 hours the cache answers";
  game.Run("wait 10\n", "--seed 1 --now 2025-03-01T12:01:00Z");
  EXPECT_GT(fetchedAt(), firstFetch) << "after 12 hours the file is read again";
}

TEST(ServicesScenario, AnUnavailableBackendLeavesTheGameOnDefaults) {
  Scenario game;
  const auto result = game.Run("wait 2s\nevent run_end\nwait 2\n", "--seed 1 --backend-status outdated");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto& services = result.dump["services"];
  EXPECT_FALSE(services["backendReady"]);
  EXPECT_FALSE(services["remoteConfig"]["initialized"]);
  EXPECT_EQ(result.dump["screen"], "menu");  // the game plays on
  bool logged = false;
  for (const auto& line : result.dump["log"]) {
    logged = logged || line["text"].get<std::string>().find("outdated") != std::string::npos;
  }
  EXPECT_TRUE(logged) << result.dump["log"].dump(1);
}

TEST(ServicesScenario, LowMemoryIsNotedForCrashReports) {
  Scenario game;
  const auto result = game.Run("wait 2s\napp lowmemory\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto& crashLog = result.dump["services"]["crashLog"];
  ASSERT_FALSE(crashLog.empty());
  EXPECT_EQ(crashLog.back(), "Warning: Low memory!");
}

TEST(ServicesScenario, BadServiceFlagsAreRefused) {
  Scenario game;
  const auto result = game.Run("wait 1\n", "--backend-status sleepy");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("--backend-status: unknown status \"sleepy\""), std::string::npos);
  for (const char* now : {"2025-03-01", "2025-02-30T10:00:00Z", "tomorrow"}) {
    const auto bad = game.Run("wait 1\n", std::string("--now ") + now);
    EXPECT_EQ(bad.exitCode, 2) << now;
    EXPECT_NE(bad.output.find("--now takes a UTC time"), std::string::npos) << bad.output;
  }
}

TEST(ServicesScenario, TheWallClockStartsAtNowAndRunsWithTheFrames) {
  Scenario game;
  // The remote values' fetch is stamped with the wall clock (a few frames after the start).
  const auto result = game.Run("wait 2s\n", "--seed 1 --now 2025-03-01T12:00:00Z");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::ifstream in(game.DataDir() / "remote_config_cache.json");
  const auto fetchedAt = nlohmann::json::parse(in)["fetchedAt"].get<std::int64_t>();
  const std::int64_t start = 1740830400000;  // 2025-03-01T12:00:00Z in milliseconds
  EXPECT_GT(fetchedAt, start);
  EXPECT_LT(fetchedAt, start + 1000);
}

}  // namespace
