// A game session that ends leaves the outside services' stand-ins as a new program finds
// them: the next session in the same process (the tests make many) starts with nothing
// recorded and hears each application event once, not once per session before it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/Dump.h"
#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "tests/support/HeadlessSession.h"
#include "tests/support/TempDir.h"

namespace {

constexpr const char* kNow = "2025-03-01T12:00:00Z";
constexpr const char* kLowMemory = "Warning: Low memory!";

// Two seconds of a first launch on a phone (the backend and the ads start), an analytics
// event, then the phone reports low memory.
void Play(zx::GameSession& session) {
  std::string error;
  const auto script =
      zx::ParseScript("session", "wait 2s\nevent run_end score=1\napp lowmemory\nwait 1\n", error);
  ASSERT_TRUE(script) << error;
  const zx::RunOutcome outcome = zx::RunScenario(session, &*script, {});
  ASSERT_EQ(outcome.end, zx::RunEnd::ScriptDone) << outcome.error;
}

zx::SessionSettings OnAPhone(const zxtest::TempDir& data) {
  zx::SessionSettings settings = zxtest::ProgramSettings(data.Path(), 1, kNow);
  settings.platform = eng::Platform::Android;
  return settings;
}

nlohmann::json Services(zx::GameSession& session) {
  return nlohmann::json::parse(zx::DumpText(session))["services"];
}

TEST(SessionEnd, TheNextSessionFindsTheStandInsAsANewProgramDoes) {
  {
    zxtest::TempDir data;
    zx::GameSession first(OnAPhone(data));
    Play(first);
    const nlohmann::json services = Services(first);
    ASSERT_EQ(services["crashLog"], nlohmann::json::array({kLowMemory}));
    ASSERT_FALSE(services["analytics"].empty());
    ASSERT_FALSE(services["attribution"].empty());
    ASSERT_FALSE(services["ads"]["calls"].empty());
  }
  zxtest::TempDir data;
  zx::GameSession next(OnAPhone(data));
  const nlohmann::json atStart = Services(next);
  for (const auto* records : {&atStart["analytics"], &atStart["attribution"], &atStart["crashLog"],
                              &atStart["ads"]["calls"], &atStart["review"]["calls"]}) {
    EXPECT_EQ(*records, nlohmann::json::array()) << "left by the first session";
  }
  Play(next);
  EXPECT_EQ(Services(next)["crashLog"], nlohmann::json::array({kLowMemory}))
      << "one line for one report";
}

}  // namespace
