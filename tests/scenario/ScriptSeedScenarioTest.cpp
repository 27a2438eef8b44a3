// A script that names its seed plays with it: the program run on the pinned ride ends in the
// state the in-process run pins (tests/determinism), whatever --seed says.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/determinism/PinnedRide.h"
#include "tests/scenario/ScenarioHarness.h"
#include "tests/support/DumpHash.h"

namespace {

using zxtest::Scenario;

std::string PinnedRideText() {
  std::ifstream in(zxtest::PinnedRideScript());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ScriptSeed, TheProgramPlaysThePinnedRideToItsPinnedStateWhateverSeedItIsGiven) {
  const std::string now = std::string(" --now ") + zxtest::kPinnedRideNow;
  for (const char* seed : {"--seed 1", "--seed 7", ""}) {
    Scenario game;
    const auto result = game.Run(PinnedRideText(), seed + now);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(zxtest::DumpHash(result.dump), zxtest::kPinnedRideHash) << "with " << seed;
  }
}

TEST(ScriptSeed, ComesOnceBeforeEveryOtherCommandAndIsAWholeNumber) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"wait 1\nseed 3\n", "scenario.txt:2: seed comes once, before every other command"},
      {"seed 3\nseed 4\n", "scenario.txt:2: seed comes once, before every other command"},
      {"seed -3\n", "scenario.txt:1: seed takes a whole number, e.g. seed 7"},
      {"seed\n", "scenario.txt:1: seed takes a whole number, e.g. seed 7"},
      {"seed 3 4\n", "scenario.txt:1: seed takes a whole number, e.g. seed 7"},
  };
  for (const auto& c : cases) {
    Scenario game;
    const auto result = game.Run(c.script);
    EXPECT_EQ(result.exitCode, 2) << c.script;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.script << result.output;
  }
}

}  // namespace
