// A fixed script played by the headless game ends in the same state on every build and
// platform (debug, release, the sanitizers' builds, WebAssembly under node): the hash of its
// final dump is a constant. If a change to the game alters the hash on purpose, run this
// test, check in the dump it prints that the ride still goes as the script says, and copy
// the new value. If only one build disagrees, find what differs there (a floating-point
// contraction, an unordered container's order, a maths function of the C library) rather
// than taking its value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Dump.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "tests/determinism/PinnedRide.h"
#include "tests/support/DumpHash.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/TempDir.h"

namespace {

// Plays the script as `zephyrax --headless --script FILE --now ...` does on a fresh data
// folder, and gives its final dump.
nlohmann::json PlayHeadless(const zx::Script& script) {
  zxtest::TempDir data;
  const zx::SessionSettings settings =
      zxtest::ProgramSettings(data.Path(), script.seed.value_or(1), zxtest::kPinnedRideNow);
  zx::GameSession session(settings);
  const zx::RunOutcome outcome = zx::RunScenario(session, &script, {});
  EXPECT_EQ(outcome.end, zx::RunEnd::ScriptDone) << outcome.error;
  session.Quit();
  return nlohmann::json::parse(zx::DumpText(session));
}

TEST(GameDeterminism, ThePinnedRideEndsInTheKnownState) {
  std::string error;
  const auto script = zx::LoadScript(zxtest::PinnedRideScript(), error);
  ASSERT_TRUE(script) << error;
  const nlohmann::json dump = PlayHeadless(*script);

  // The ride went as the script says: steered, crashed, the results on the screen.
  EXPECT_TRUE(dump["rider"]["crashed"].get<bool>());
  EXPECT_GT(dump["hud"]["scoretotal"].get<double>(), 0.0);
  const nlohmann::json& controls = dump["controls"];
  EXPECT_NE(std::find(controls.begin(), controls.end(), "PlayAgain"), controls.end()) << controls;

  const std::uint64_t hash = zxtest::DumpHash(dump);
  EXPECT_EQ(hash, zxtest::kPinnedRideHash)
      << "state hash 0x" << std::hex << hash << std::dec << "; the state:\n"
      << zxtest::SimulationState(dump).dump(1);
}

}  // namespace
