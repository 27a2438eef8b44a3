// A window run recorded with --record replays headless to the same state: the window plays
// the pinned ride's script (tests/determinism), its recording is played by the headless
// game, and both end in the pinned ride's state; and a ride whose player rated the game on
// the store's card, which only a screen shows, replays headless with the same card.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/determinism/PinnedRide.h"
#include "tests/support/DumpHash.h"
#include "tests/support/TempDir.h"
#include "tests/window/GameRun.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

struct Played {
  nlohmann::json window, replayed;
};

// The window plays `script` with --record; the headless game plays the recording.
Played PlayInTheWindowAndReplay(const zxtest::TempDir& work, const std::filesystem::path& script) {
  zxtest::TempDir windowData, headlessData;
  const std::string now = std::string(" --now ") + zxtest::kPinnedRideNow;
  const auto recording = work / "recording.txt";
  const zxtest::GameRun window = zxtest::RunGame(
      "", "--resolution 1280x720 --data-dir '" + windowData.Path().string() + "' --script '" +
              script.string() + "' --record '" + recording.string() + "' --dump '" +
              (work / "window.json").string() + "'" + now);
  EXPECT_EQ(window.exitCode, 0) << window.output;
  EXPECT_EQ(window.output.find("playing headless"), std::string::npos) << window.output;

  const zxtest::GameRun replay = zxtest::RunGame(
      "", "--headless --data-dir '" + headlessData.Path().string() + "' --script '" +
              recording.string() + "' --dump '" + (work / "replay.json").string() + "'");
  EXPECT_EQ(replay.exitCode, 0) << replay.output;
  return {ReadJson(work / "window.json"), ReadJson(work / "replay.json")};
}

TEST(WindowRecord, AWindowRunRecordedReplaysHeadlessToTheSameState) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir work;
  const Played played = PlayInTheWindowAndReplay(work, zxtest::PinnedRideScript());
  EXPECT_EQ(played.replayed["frame"], played.window["frame"]);
  EXPECT_EQ(zxtest::DumpHash(played.replayed), zxtest::DumpHash(played.window));
  // The window played the pinned ride as the headless game does.
  EXPECT_EQ(zxtest::DumpHash(played.window), zxtest::kPinnedRideHash);
}

TEST(WindowRecord, ARideRatedOnTheStoresCardReplaysHeadlessWithTheCard) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir work;
  // The pinned ride, but yes to the review question, and five stars on the store's card.
  std::ifstream in(zxtest::PinnedRideScript());
  std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string declined = "click CloseReviewPopup\n";
  ASSERT_NE(script.find(declined), std::string::npos);
  script.replace(
      script.find(declined), declined.size(),
      "click Review\nwait 1s\nclick SetReviewStars5\nwait 10\nclick SubmitStoreReview\n");
  std::ofstream(work / "rated.txt") << script;

  const Played played = PlayInTheWindowAndReplay(work, work / "rated.txt");
  const nlohmann::json& review = played.window["services"]["review"];
  EXPECT_EQ(review["flow"], "completed") << review.dump(1);
  const nlohmann::json submit = {{"call", "submit"}, {"stars", 5}};
  EXPECT_NE(std::find(review["calls"].begin(), review["calls"].end(), submit),
            review["calls"].end())
      << review.dump(1);
  EXPECT_EQ(zxtest::DumpHash(played.replayed), zxtest::DumpHash(played.window));
}

}  // namespace
