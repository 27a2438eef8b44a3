// A run through the headless program, driven by scripts and read from its dumps: the
// bikes' stats, the wheelie crash and the hand-over to the results, what the results pay
// and keep, play-again, and twenty runs of the autopilot on one data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "tests/scenario/ScenarioHarness.h"

namespace {

using nlohmann::json;
using zxtest::Scenario;

// Progress of a player who has seen the tutorial pages and owns every bike.
json Player(json extra = json::object()) {
  json prefs = {{"QB_tutorialstore", "store"},
                {"QB_tutorialgameplay", "gameplay"},
                {"QB_mymotos", "0, 1, 2, 3"}};
  prefs.update(extra);
  return prefs;
}

// To the menu, into the garage, the equipped bike's start and its 3 s countdown.
constexpr const char* kToRide =
    "wait 2s\nclick SetFakeSceneStore\nwait 2\nclick ActiveMoto\nwait 3s\nwait 2\n";

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in);
}

struct StatsCase {
  int bike;
  const char* points;  // the bike's saved attribute points; empty: seeded by a first launch
  float speedmax, acelleration, brakepower;
};

class BikeStats : public ::testing::TestWithParam<StatsCase> {};

TEST_P(BikeStats, TheEquippedBikeRidesOnItsPointsAndTheTable) {
  const StatsCase& c = GetParam();
  Scenario game;
  json prefs = Player({{"QB_actualmoto", c.bike}});
  if (*c.points) {
    prefs["QB_limits"] = "ATRIBUTOS LIMITADO";
    for (const char* key : {"QB_attributeslambreta", "QB_attributescross", "QB_attributesharley",
                            "QB_attributesraiabuza"}) {
      prefs[key] = c.points;
    }
  }
  game.WritePrefs(prefs);
  const auto result = game.Run(kToRide);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json& rider = result.dump["rider"];
  ASSERT_TRUE(rider.is_object()) << result.dump.dump(1);
  EXPECT_EQ(result.dump["runState"], "play");
  EXPECT_EQ(rider["bike"], c.bike);
  EXPECT_FLOAT_EQ(rider["speedmax"].get<float>(), c.speedmax);
  EXPECT_FLOAT_EQ(rider["acelleration"].get<float>(), c.acelleration);
  EXPECT_FLOAT_EQ(rider["brakepower"].get<float>(), c.brakepower);
  EXPECT_EQ(rider["controlmode"], "touch");
}

INSTANTIATE_TEST_SUITE_P(
    SeededAndAtTheLimits, BikeStats,
    ::testing::Values(StatsCase{0, "", 66, 9, 60}, StatsCase{1, "", 73, 12, 55},
                      StatsCase{2, "", 87, 21, 60}, StatsCase{3, "", 94, 24, 60},
                      StatsCase{0, "6, 6, 0, 9", 87, 21, 75},
                      StatsCase{1, "8, 6, 0, 10", 101, 21, 80},
                      StatsCase{2, "9, 9, 0, 10", 108, 30, 80},
                      StatsCase{3, "10, 10, 0, 9", 115, 33, 75}),
    [](const ::testing::TestParamInfo<StatsCase>& p) {
      return "Bike" + std::to_string(p.param.bike) + (*p.param.points ? "AtTheLimits" : "Seeded");
    });

TEST(RideFlow, AWheelieCrashHandsOverToResultsThatPayCoinsKeepTheHighscoreAndCountLater) {
  Scenario game;
  game.WritePrefs(Player({{"QB_coins", 10}, {"QB_highscore", 5}, {"QB_actualmoto", 2}}));
  const auto dir = game.DataDir();
  auto dump = [&](const char* name) { return "dump " + (dir / name).string() + "\n"; };
  // The wheelie is held from level: the bike tips over after about 1.25 s; the results come
  // 3.5 s after that, and count themselves 2 s later.
  const auto result = game.Run(std::string(kToRide) + "wait 2s\nkeydown Up\nwait 1.35s\n" +
                               dump("crash.json") + "keyup Up\nwait 3.3s\n" + dump("before.json") +
                               "wait 0.3s\n" + dump("results.json") + "wait 1.8s\n" +
                               dump("uncounted.json") + "wait 0.4s\n" + dump("counted.json"));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json crash = ReadJson(dir / "crash.json");
  EXPECT_EQ(crash["runState"], "end");
  EXPECT_TRUE(crash["rider"]["crashed"]);
  EXPECT_GT(crash["rider"]["pitch"].get<float>(), 80.0f);
  const std::string shown = crash["labels"]["score"];

  const json before = ReadJson(dir / "before.json");
  EXPECT_EQ(before["runState"], "end");
  EXPECT_FALSE(before["labels"].contains("scorelabel"));

  const json results = ReadJson(dir / "results.json");
  EXPECT_EQ(results["runState"], "pause");
  EXPECT_EQ(results["screen"], "gameplay");
  const int score = std::stoi(shown);
  ASSERT_GT(score, 12);
  EXPECT_EQ(results["labels"]["scorelabel"], shown);  // what the HUD last showed
  EXPECT_EQ(results["labels"]["scorebonusLabel"], "0");
  const int coins = static_cast<int>(0.08f * static_cast<float>(score));
  EXPECT_EQ(results["labels"]["coinsLabel"], std::to_string(coins));
  EXPECT_EQ(results["prefs"]["QB_coins"], 10 + coins);
  EXPECT_EQ(results["prefs"]["QB_highscore"], score);
  EXPECT_EQ(results["labels"]["highscorelabel"], shown);
  EXPECT_FALSE(ReadJson(dir / "uncounted.json")["prefs"].contains("QB_adv"));
  EXPECT_EQ(ReadJson(dir / "counted.json")["prefs"]["QB_adv"], 1);
  // And it reached the disk.
  EXPECT_EQ(game.ReadPrefs()["QB_coins"], 10 + coins);
}

TEST(RideFlow, AHigherHighscoreStaysAndTheLabelShowsIt) {
  Scenario game;
  game.WritePrefs(Player({{"QB_highscore", 100000}}));
  const auto result = game.Run(std::string(kToRide) + "wait 1s\nkeydown Space\nwait 6s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["labels"]["highscorelabel"], "100000");
  EXPECT_EQ(result.dump["prefs"]["QB_highscore"], 100000);
  EXPECT_GT(result.dump["prefs"]["QB_coins"].get<int>(), 0);
}

TEST(RideFlow, PlayAgainGoesStraightIntoTheCountdownWithTheSameBikeAndConsumesTheFlag) {
  Scenario game;
  game.WritePrefs(Player({{"QB_actualmoto", 1}}));
  const auto dir = game.DataDir();
  const auto result =
      game.Run(std::string(kToRide) + "wait 1s\nkeydown W\nwait 6s\nkeyup W\nwait 2s\n" +
               // The first results of a program run ask for a review; the player declines.
               "click CloseReviewPopup\nwait 1\nclick PlayAgain\nwait 3\ndump " +
               (dir / "again.json").string() + "\nwait 3.2s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json again = ReadJson(dir / "again.json");
  EXPECT_EQ(again["scene"], "GamePlay");
  EXPECT_EQ(again["screen"], "gameplay");
  EXPECT_EQ(again["runState"], "pause");
  EXPECT_FALSE(again["prefs"].contains("QB_playagain"));
  EXPECT_TRUE(again["labels"].contains("CountDownNumber"));
  EXPECT_FALSE(again["labels"].contains("TXT_Settings"));  // no menu on the way
  EXPECT_EQ(again["rider"]["bike"], 1);
  EXPECT_EQ(again["rider"]["distance"], 0.0);
  // The countdown's 3 s later the run is on.
  EXPECT_EQ(result.dump["runState"], "play");
  EXPECT_GT(result.dump["rider"]["distance"].get<float>(), 0.0f);
}

// The flag carries "play again" to the next start of the game scene in the same run of
// the program. One found at start-up was left by a game that quit or was killed right
// after the choice: it is removed, and the menu opens.
TEST(RideFlow, APlayAgainFlagLeftByAnEarlierRunIsIgnored) {
  for (int flag : {1, 2}) {
    SCOPED_TRACE(flag);
    Scenario game;
    game.WritePrefs(Player({{"QB_playagain", flag}}));
    const auto result = game.Run("wait 2s\n");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.dump["screen"], "menu");
    EXPECT_FALSE(result.dump["prefs"].contains("QB_playagain"));
    EXPECT_TRUE(result.dump["rider"].is_null());
  }
}

TEST(RideFlow, PauseDuringTheCrashThenResumeLetsTheCrashPlayOutWithoutTheEngine) {
  Scenario game;
  game.WritePrefs(Player());
  const auto dir = game.DataDir();
  const auto result = game.Run(std::string(kToRide) + "wait 1s\nkeydown Up\nwait 1.4s\nkeyup Up\n" +
                               "key Escape\nwait 2\nclick UnPauseGame\nwait 2\ndump " +
                               (dir / "resumed.json").string() + "\nwait 4s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json resumed = ReadJson(dir / "resumed.json");
  EXPECT_EQ(resumed["runState"], "end");  // not back to riding a wreck
  EXPECT_TRUE(resumed["rider"]["crashed"]);
  EXPECT_EQ(result.dump["runState"], "pause");
  EXPECT_TRUE(result.dump["labels"].contains("scorelabel"));  // the results came all the same
}

// --- The autopilot ---------------------------------------------------------------------

struct AutopilotOutput {
  int exitCode = -1;
  std::string text;
};

AutopilotOutput RunAutopilot(const Scenario& game, const std::string& flags) {
  const auto out = game.DataDir() / "autopilot.txt";
  const std::string command = std::string(ZEPHYRAX_BINARY) + " --autopilot --data-dir '" +
                              game.DataDir().string() + "' " + flags + " > '" + out.string() +
                              "' 2>&1";
  AutopilotOutput result;
  const int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  result.text = text.str();
  return result;
}

TEST(Autopilot, PlaysFromAPlayAgainFlagLeftByAnEarlierRun) {
  Scenario game;
  game.WritePrefs(Player({{"QB_playagain", 1}}));
  const auto result = RunAutopilot(game, "--runs 1 --max-run-seconds 10 --seed 4");
  EXPECT_EQ(result.exitCode, 0) << result.text;
  EXPECT_NE(result.text.find("autopilot: 1 runs"), std::string::npos) << result.text;
}

// One run's line of the autopilot's output.
const std::regex kRunLine(
    R"(run (\d+): score (\d+), bonus (\d+), coins (\d+), highscore (\d+), ([\d.]+) s, )"
    R"(near misses (\d+), wheelies (\d+), top speeds (\d+), ended (front|back|cut) )"
    R"(\(peak (\d+) kB, resident (\d+) kB\))");

TEST(Autopilot, TwentyRunsOnOneDataFolderPayTheSumOfTheirCoinsAndKeepTheBestScore) {
  Scenario game;
  const auto result = RunAutopilot(game, "--runs 20 --max-run-seconds 20 --seed 3");
  ASSERT_EQ(result.exitCode, 0) << result.text;
  const std::regex& line = kRunLine;
  int runs = 0;
  long coins = 0;
  int best = 0;
  int nearMisses = 0;
  long peakOfRun2 = 0;
  long peakOfRun20 = 0;
  for (auto it = std::sregex_iterator(result.text.begin(), result.text.end(), line);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    ++runs;
    EXPECT_EQ(std::stoi(m[1]), runs);
    const int score = std::stoi(m[2]);
    EXPECT_EQ(std::stoi(m[4]), static_cast<int>(0.08f * static_cast<float>(score)));
    coins += std::stol(m[4]);
    best = std::max(best, score);
    EXPECT_EQ(std::stoi(m[5]), best);  // the highscore so far
    EXPECT_LE(std::stod(m[6]), 20.0 + 2.0);  // cut at the limit at the latest
    nearMisses += std::stoi(m[7]);
    if (runs == 2) peakOfRun2 = std::stol(m[11]);
    if (runs == 20) peakOfRun20 = std::stol(m[11]);
  }
  ASSERT_EQ(runs, 20) << result.text;
  EXPECT_GT(nearMisses, 0);
  const json prefs = game.ReadPrefs();
  EXPECT_EQ(prefs["QB_coins"], coins);
  EXPECT_EQ(prefs["QB_highscore"], best);
  EXPECT_EQ(prefs["QB_adv"], 20);
  // Every run reloads the game scene: nothing piles up from one to the next. (A sanitizer
  // build keeps freed memory in quarantine, so its peak grows whatever the game does.)
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LE(peakOfRun20 - peakOfRun2, 1024) << "peak " << peakOfRun2 << " kB -> " << peakOfRun20;
#else
  (void)peakOfRun2;
  (void)peakOfRun20;
#endif
  EXPECT_NE(result.text.find("autopilot: 20 runs, coins paid " + std::to_string(coins)),
            std::string::npos);
}

// The results write the coins grouped by three ("1,402"): the run's line reads them whole.
TEST(Autopilot, ARunPayingThousandsOfCoinsSaysHowManyItPaid) {
  Scenario game;
  const auto result = RunAutopilot(game, "--runs 1 --max-run-seconds 150 --seed 3");
  ASSERT_EQ(result.exitCode, 0) << result.text;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(result.text, m, kRunLine)) << result.text;
  const int coins = std::stoi(m[4]);
  EXPECT_GE(coins, 1000) << "the run paid too little to show a group separator";
  EXPECT_EQ(coins, static_cast<int>(0.08f * static_cast<float>(std::stoi(m[2]))));
  EXPECT_EQ(game.ReadPrefs()["QB_coins"], coins);
  EXPECT_NE(result.text.find("coins paid " + std::to_string(coins)), std::string::npos)
      << result.text;
}

TEST(Autopilot, OnAPhoneItClosesTheReviewQuestionAndEveryTestAdAndPlaysOn) {
  Scenario game;
  const auto result =
      RunAutopilot(game, "--runs 3 --max-run-seconds 8 --seed 3 --platform android");
  ASSERT_EQ(result.exitCode, 0) << result.text;
  EXPECT_NE(result.text.find("autopilot: 3 runs"), std::string::npos) << result.text;
  int shown = 0;
  int closed = 0;
  std::ifstream ads(game.DataDir() / "ads.jsonl");
  for (std::string line; std::getline(ads, line);) {
    shown += line.find("\"show_interstitial\"") != std::string::npos;
    closed += line.find("\"close_ad\"") != std::string::npos;
  }
  EXPECT_EQ(shown, 3);  // one at the end of each game
  EXPECT_EQ(closed, 3);
  // It declined the review question: the store's flow never started.
  EXPECT_FALSE(std::filesystem::exists(game.DataDir() / "store_review.jsonl"));
  EXPECT_FALSE(game.ReadPrefs().contains("inAppReview_DidPlayerReview"));
}

TEST(Autopilot, BadNumbersAreRefused) {
  Scenario game;
  for (const char* flags : {"--runs 0", "--runs many", "--max-run-seconds -5"}) {
    const auto result = RunAutopilot(game, flags);
    EXPECT_EQ(result.exitCode, 2) << flags;
    EXPECT_NE(result.text.find("takes a whole number above 0"), std::string::npos) << result.text;
  }
}

}  // namespace
