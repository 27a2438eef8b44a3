#pragma once
// Helpers of the garage scenarios: saved progress to start from, the way into the garage,
// clicks with a frame after each, and dumps taken on the way.

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/scenario/ScenarioHarness.h"

namespace garagescenario {

using nlohmann::json;

// A player who has seen both tutorial pages, with `extra` saved progress.
inline json Player(json extra = json::object()) {
  json prefs = {{"QB_tutorialstore", "store"}, {"QB_tutorialgameplay", "gameplay"}};
  prefs.update(extra);
  return prefs;
}

// Boot, loading and the menu's way into the garage.
inline constexpr const char* kToGarage = "wait 2s\nclick SetFakeSceneStore\nwait 2\n";
// The price labels of a bike shown by browsing fill a quarter of a second later.
inline constexpr const char* kPriceDelay = "wait 20\n";

// Each control clicked, with one frame after each so that the next sees what it did.
inline std::string Clicks(std::initializer_list<const char*> controls) {
  std::string script;
  for (const char* control : controls) script += std::string("click ") + control + "\nwait 1\n";
  return script;
}

class Dumps {
 public:
  explicit Dumps(const zxtest::Scenario& game) : game_(game) {}
  // A script line that dumps the state now under `name`.
  std::string At(const std::string& name) const {
    return "dump " + (game_.DataDir() / (name + ".json")).string() + "\n";
  }
  json Read(const std::string& name) const {
    std::ifstream in(game_.DataDir() / (name + ".json"));
    return json::parse(in);
  }

 private:
  const zxtest::Scenario& game_;
};

}  // namespace garagescenario
