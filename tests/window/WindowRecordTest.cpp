// A window run recorded with --record replays headless to the same state: the window plays
// the pinned ride's script (tests/determinism), its recording is played by the headless
// game, and both end in the pinned ride's state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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

TEST(WindowRecord, AWindowRunRecordedReplaysHeadlessToTheSameState) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir work, windowData, headlessData;
  const std::string now = std::string(" --now ") + zxtest::kPinnedRideNow;
  const auto recording = work / "recording.txt";
  const zxtest::GameRun window = zxtest::RunGame(
      "", "--resolution 1280x720 --data-dir '" + windowData.Path().string() + "' --script '" +
              zxtest::PinnedRideScript().string() + "' --record '" + recording.string() +
              "' --dump '" + (work / "window.json").string() + "'" + now);
  ASSERT_EQ(window.exitCode, 0) << window.output;
  ASSERT_EQ(window.output.find("playing headless"), std::string::npos) << window.output;
  const nlohmann::json played = ReadJson(work / "window.json");

  const zxtest::GameRun replay = zxtest::RunGame(
      "", "--headless --data-dir '" + headlessData.Path().string() + "' --script '" +
              recording.string() + "' --dump '" + (work / "replay.json").string() + "'" + now);
  ASSERT_EQ(replay.exitCode, 0) << replay.output;
  const nlohmann::json replayed = ReadJson(work / "replay.json");
  EXPECT_EQ(replayed["frame"], played["frame"]);
  EXPECT_EQ(zxtest::DumpHash(replayed), zxtest::DumpHash(played));
  // The window played the pinned ride as the headless game does.
  EXPECT_EQ(zxtest::DumpHash(played), zxtest::kPinnedRideHash);
}

}  // namespace
