// The record of the sounds started keeps the last 256 ids and a count of all of them: a long
// session neither grows it nor loses the count, and the dump shows both.

#include <string>

#include <gtest/gtest.h>

#include "app/PlayedSounds.h"
#include "tests/scenario/ScenarioHarness.h"

namespace {

TEST(PlayedSounds, KeepsTheLastIdsOldestFirstAndCountsThemAll) {
  zx::PlayedSounds sounds;
  EXPECT_TRUE(sounds.Last().empty());
  for (int i = 0; i < 3; ++i) sounds.Add("id" + std::to_string(i));
  EXPECT_EQ(sounds.Last(), (std::vector<std::string>{"id0", "id1", "id2"}));
  for (int i = 3; i < 1000; ++i) sounds.Add("id" + std::to_string(i));
  const std::vector<std::string> last = sounds.Last();
  // An assertion that stops the test here, because front() and back() on an empty vector are
  // undefined.
  ASSERT_EQ(last.size(), zx::PlayedSounds::kKept);
  // Ids 0 to 999 went in, so with 256 kept the oldest one left is 1000 - 256 = 744, "id744".
  EXPECT_EQ(last.front(), "id" + std::to_string(1000 - zx::PlayedSounds::kKept));
  EXPECT_EQ(last.back(), "id999");
  EXPECT_EQ(sounds.Total(), 1000u);
}

TEST(PlayedSounds, TheDumpOfALongRideHoldsTheLast256AndTheTotal) {
  zxtest::Scenario game;
  const auto dumpFile = game.DataDir() / "dump.json";
  const auto result = game.RunFlags("--autopilot --runs 6 --max-run-seconds 120 --seed 5 --dump '" +
                                    dumpFile.string() + "'");
  // Stops before the dump is read: parsing a missing or empty file would throw and hide the
  // program's output.
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::ifstream in(dumpFile);
  const nlohmann::json dump = nlohmann::json::parse(in);
  ASSERT_EQ(dump["audio"].size(), zx::PlayedSounds::kKept);
  // Strictly more than 256, since a total of exactly 256 would not show that counting goes on
  // after old ids are dropped.
  EXPECT_GT(dump["audioTotal"].get<int>(), 256);
  for (const auto& id : dump["audio"]) EXPECT_FALSE(id.get<std::string>().empty());
}

TEST(PlayedSounds, AShortSessionDumpsEveryIdItStarted) {
  zxtest::Scenario game;
  const auto result = game.Run("wait 2s\nclick SetFakeSceneStore\nwait 1s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The two agree only while no more than kKept sounds have started; past that the list stops
  // growing and the total does not.
  EXPECT_EQ(result.dump["audioTotal"], result.dump["audio"].size());
  // Without this, a session that recorded nothing would pass the check above as 0 == 0.
  EXPECT_FALSE(result.dump["audio"].empty());
}

}  // namespace
