#pragma once
// What the scenario tests of the end of a game share: the way to the results, the lines of a
// stand-in's record read as steps, and a player's data folder with dumps taken on the way.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenario/ScenarioHarness.h"

namespace zxtest {

// Into a ride with the tutorial pages seen, a wheelie held until the bike tips over, and the
// 3.5 s to the results.
inline constexpr const char* kToResults =
    "wait 2s\nclick SetFakeSceneStore\nwait 2\nclick ActiveMoto\nwait 3s\nwait 2\n"
    "keydown Up\nwait 1.35s\nkeyup Up\nwait 3.7s\n";

// The "call" or "event NAME" of each line of a stand-in's record, in order.
inline std::vector<std::string> Steps(const nlohmann::json& lines) {
  std::vector<std::string> steps;
  for (const nlohmann::json& line : lines) {
    steps.push_back(line.contains("call") ? line["call"].get<std::string>()
                                          : "event " + line["event"].get<std::string>());
  }
  return steps;
}

inline bool Has(const nlohmann::json& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Whether the dump's log holds this line at this level.
inline bool Logged(const nlohmann::json& dump, const std::string& level, const std::string& text) {
  for (const nlohmann::json& line : dump["log"]) {
    if (line["level"] == level && line["text"] == text) return true;
  }
  return false;
}

// A player who has seen the tutorial pages (and whatever `extra` adds to the progress).
class ResultsScenario : public ::testing::Test {
 protected:
  explicit ResultsScenario(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json prefs = {{"QB_tutorialstore", "store"}, {"QB_tutorialgameplay", "gameplay"}};
    prefs.update(extra);
    game_.WritePrefs(prefs);
  }
  // A script line that writes a dump of that name into the data folder; Read reads it.
  std::string Dump(const char* name) const {
    return "dump " + (game_.DataDir() / name).string() + "\n";
  }
  nlohmann::json Read(const char* name) const {
    std::ifstream in(game_.DataDir() / name);
    return nlohmann::json::parse(in);
  }

  Scenario game_;
};

}  // namespace zxtest
