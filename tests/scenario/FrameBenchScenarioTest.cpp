// --bench-frames: the game to the menu, then N timed frames, with the figures on one line.

#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/scenario/ScenarioHarness.h"

namespace {

using zxtest::Scenario;

// "bench-frames: headless, 90 frames (...): frame M / P, step M / P; S steps per second"
const std::regex kHeadlessLine(
    R"(bench-frames: headless, (\d+) frames \(microseconds, median / 99th percentile\): )"
    R"(frame ([\d.]+) / ([\d.]+), step ([\d.]+) / ([\d.]+); (\d+) steps per second)");

const std::regex kHeadlessStart(
    R"(bench-frames: headless start \(milliseconds\): game [\d.]+, first frame [\d.]+ )"
    R"(\(step [\d.]+\), in all [\d.]+; longest frame to the menu [\d.]+ \(frame \d+\), )"
    R"(longest step [\d.]+ \(frame \d+\))");

TEST(FrameBench, TimesTheMenuFramesOrTheAutopilotsRideHeadless) {
  for (const char* flags : {"--headless --bench-frames 90 --seed 2",
                            "--headless --autopilot --bench-frames 600 --seed 2"}) {
    Scenario game;
    const auto result = game.RunFlags(flags);
    ASSERT_EQ(result.exitCode, 0) << flags << "\n" << result.output;
    EXPECT_TRUE(std::regex_search(result.output, kHeadlessStart)) << result.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(result.output, m, kHeadlessLine)) << result.output;
    EXPECT_EQ(m[1], std::string(flags).find("600") != std::string::npos ? "600" : "90");
    EXPECT_GT(std::stod(m[2]), 0.0);
    EXPECT_LE(std::stod(m[2]), std::stod(m[3]));  // the median is within the 99th percentile
    EXPECT_EQ(m[2], m[4]);  // headless, the frame is its step
    EXPECT_GT(std::stol(m[6]), 0);
  }
}

TEST(FrameBench, BadCountsAndClashingFlagsAreRefused) {
  Scenario game;
  for (const char* flags : {"--headless --bench-frames 0", "--headless --bench-frames lots",
                            "--headless --bench-frames 10 --frames 10"}) {
    const auto result = game.RunFlags(flags);
    EXPECT_EQ(result.exitCode, 2) << flags << "\n" << result.output;
    EXPECT_NE(result.output.find("--bench-frames"), std::string::npos) << result.output;
  }
}

}  // namespace
