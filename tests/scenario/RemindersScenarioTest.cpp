// The reminders through the headless game: a pause or a quit writes them into
// notifications.json, a resume and the next start cancel them, remote values replace the
// delays (a bad list schedules none and loses no progress), and --notifications lists them.
#include <set>

#include <gtest/gtest.h>

#include "tests/scenario/ScenarioHarness.h"

namespace {

using zxtest::Scenario;

constexpr const char* kNow = "--seed 1 --now 2025-03-01T12:00:00Z";
// The game scene (and with it the reminders' manager) is up after this.
constexpr const char* kToTheMenu = "wait 3s\n";

std::vector<double> DelayHours(const nlohmann::json& entries) {
  std::vector<double> hours;
  for (const auto& entry : entries) hours.push_back(entry["delaySeconds"].get<double>() / 3600);
  return hours;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

const std::vector<double> kDefaultHours = {12, 24, 72, 168, 264, 336, 504, 672};

TEST(RemindersScenario, APauseWritesTheEightRemindersAndAResumeClearsThem) {
  Scenario game;
  const auto paused = game.DataDir() / "paused.json";
  const auto resumed = game.DataDir() / "resumed.json";
  const auto result = game.Run(std::string(kToTheMenu) + "app pause\ndump " + paused.string() +
                                   "\napp resume\ndump " + resumed.string() + "\n",
                               kNow);
  ASSERT_EQ(result.exitCode, 0) << result.output;

  const auto pending = ReadJson(paused)["services"]["notifications"]["pending"];
  EXPECT_EQ(DelayHours(pending), kDefaultHours) << pending.dump(1);
  std::set<std::string> texts;
  for (const auto& entry : pending) {
    EXPECT_TRUE(texts.insert(entry["text"].get<std::string>()).second) << entry;
    EXPECT_EQ(entry["title"], "Zephyrax");
    EXPECT_EQ(entry["channel"], "default_channel");
    EXPECT_EQ(entry["fields"]["number"], 1);
    EXPECT_EQ(entry["fields"]["style"], 2);
  }
  // Timed from the pause, 3 seconds into the run, in UTC.
  EXPECT_EQ(pending[0]["fireTimeUtc"], "2025-03-02T00:00:03Z");
  EXPECT_EQ(pending[7]["fireTimeUtc"], "2025-03-29T12:00:03Z");
  EXPECT_TRUE(ReadJson(resumed)["services"]["notifications"]["pending"].empty());

  // The script's end quits the game, which schedules them again: the file holds that set.
  const auto kept = ReadJson(game.DataDir() / "notifications.json");
  EXPECT_EQ(DelayHours(kept["pending"]), kDefaultHours);
  ASSERT_EQ(kept["channels"].size(), 1u);
  EXPECT_EQ(kept["channels"][0]["name"], "Default Channel");
}

TEST(RemindersScenario, TheNextStartShowsWhatCameDueThenCancelsEverything) {
  Scenario game;
  ASSERT_EQ(game.Run("wait 3s\n", kNow).exitCode, 0);  // the quit leaves eight reminders
  // Two days later: 12 hours and 1 day have fired meanwhile.
  const std::string later = "--seed 1 --now 2025-03-03T12:00:10Z";
  const auto loading = game.DataDir() / "loading.json";
  const auto result = game.Run("dump " + loading.string() + "\n" + kToTheMenu, later);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto before = ReadJson(loading)["services"]["notifications"];
  EXPECT_EQ(DelayHours(before["shown"]), (std::vector<double>{12, 24}));
  EXPECT_EQ(before["pending"].size(), 6u);
  // The game's start cancelled them all (the dump at the end holds the quit's new set).
  EXPECT_TRUE(result.dump["services"]["notifications"]["shown"].empty());
  EXPECT_EQ(DelayHours(result.dump["services"]["notifications"]["pending"]), kDefaultHours);
}

TEST(RemindersScenario, RemoteTimesGiveExactlyThoseReminders) {
  Scenario game;
  const auto config = game.DataDir() / "remote.json";
  std::ofstream(config) << nlohmann::json{
      {"notifications_generic_times",
       R"(["6h", "2d"])"}}.dump();
  const auto result = game.Run(std::string(kToTheMenu) + "app pause\n",
                               std::string(kNow) + " --remote-config '" + config.string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(DelayHours(result.dump["services"]["notifications"]["pending"]),
            (std::vector<double>{6, 48}));
}

TEST(RemindersScenario, ABadRemoteListLogsAnErrorSchedulesNoRemindersAndSavesTheProgress) {
  for (const char* times : {R"(["6h", "soon"])", "not a list"}) {
    Scenario game;
    const auto config = game.DataDir() / "remote.json";
    std::ofstream(config) << nlohmann::json{{"notifications_generic_times", times}}.dump();
    const auto result = game.Run(std::string(kToTheMenu) +
                                     "click OpenSettings\nwait 1\nclick ClickMusic\n"
                                     "wait 1\napp pause\napp resume\napp quit\n",
                                 std::string(kNow) + " --remote-config '" + config.string() + "'");
    ASSERT_EQ(result.exitCode, 0) << times << "\n" << result.output;
    EXPECT_TRUE(result.dump["services"]["notifications"]["pending"].empty()) << times;
    int errors = 0;
    for (const auto& line : result.dump["log"]) {
      if (line["level"] != "error") continue;
      ++errors;
      EXPECT_NE(line["text"].get<std::string>().find("no reminders"), std::string::npos) << line;
    }
    // Logged once: the quit met the same list.
    EXPECT_EQ(errors, 1) << times << result.dump["log"].dump(1);
    // The progress was saved: the music switched off right before the end is in prefs.json.
    EXPECT_EQ(game.ReadPrefs()["MusicVolume"], result.dump["prefs"]["MusicVolume"]) << times;
    EXPECT_EQ(result.dump["prefs"]["MusicVolume"], 1) << times;  // off
  }
}

TEST(RemindersScenario, TheListingShowsThePendingOnesSoonestFirst) {
  Scenario game;
  ASSERT_EQ(game.Run(kToTheMenu, kNow).exitCode, 0);
  const auto listing = game.DataDir() / "listing.txt";
  auto list = [&](const std::string& now) {
    const std::string command = std::string(ZEPHYRAX_BINARY) + " --notifications --data-dir '" +
                                game.DataDir().string() + "' --now " + now + " > '" +
                                listing.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(listing);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  const auto lines = list("2025-03-01T12:00:03Z");
  ASSERT_EQ(lines.size(), 11u);  // where and when, the heading, eight rows, the count
  EXPECT_NE(lines[1].find("fires (local time)"), std::string::npos);
  EXPECT_NE(lines[2].find(" 12h 0m "), std::string::npos) << lines[2];
  EXPECT_NE(lines[9].find(" 28d 0h "), std::string::npos) << lines[9];
  EXPECT_EQ(lines[10], "8 pending, 0 shown");
  // Four days on, three have been shown.
  const auto later = list("2025-03-05T12:00:03Z");
  EXPECT_EQ(later.back(), "5 pending, 3 shown");
  EXPECT_NE(later[2].find(" 3d 0h "), std::string::npos) << later[2];
}

}  // namespace
