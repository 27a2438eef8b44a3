// The example scripts of examples/scripts/ play through the headless game to what each one's
// comment says its dump shows. A script NAME.txt starts from NAME.prefs.json when there is
// one (saved progress copied into the data folder), else from a first launch.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/scenario/ScenarioHarness.h"

namespace {

using nlohmann::json;

bool HasControl(const json& dump, const std::string& name) {
  const json& controls = dump["controls"];
  return std::find(controls.begin(), controls.end(), name) != controls.end();
}

struct Example {
  const char* name;
  std::function<void(const json&)> check;
};

const Example kExamples[] = {
    {"first-launch",
     [](const json& dump) {
       EXPECT_EQ(dump["screen"], "store");
       EXPECT_EQ(dump["prefs"]["QB_tutorialstore"], "store");
       EXPECT_EQ(dump["garage"]["labels"]["money"], "0");
       EXPECT_TRUE(HasControl(dump, "ActiveMoto")) << dump["controls"];
     }},
    {"garage-purchase",
     [](const json& dump) {
       EXPECT_EQ(dump["screen"], "store");
       EXPECT_EQ(dump["prefs"]["QB_coins"], 750);
       EXPECT_EQ(dump["prefs"]["QB_attributeslambreta"], "4, 2, 4, 6");
       EXPECT_FALSE(dump["attributes"]["popups"]["buy"]);
     }},
    {"wheelie",
     [](const json& dump) {
       EXPECT_EQ(dump["runState"], "play");
       EXPECT_EQ(dump["hud"]["bonuses"]["wheelies"], 1);
       EXPECT_FALSE(dump["rider"]["crashed"]);
     }},
    {"crash-and-play-again",
     [](const json& dump) {
       EXPECT_EQ(dump["runState"], "play");
       EXPECT_FALSE(dump["rider"]["crashed"]);
       const int highscore = dump["prefs"]["QB_highscore"];
       EXPECT_GT(highscore, 0);
       EXPECT_LT(dump["hud"]["scoretotal"].get<double>(), highscore);  // a fresh run
       EXPECT_GT(dump["prefs"]["QB_coins"].get<int>(), 0);             // what the first run paid
     }},
};

class ExampleScript : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleScript, PlaysToWhatItsCommentSays) {
  const std::filesystem::path folder = std::filesystem::path(ZX_SOURCE_DIR) / "examples/scripts";
  const std::string name = GetParam().name;
  zxtest::Scenario game;
  const auto prefs = folder / (name + ".prefs.json");
  if (std::filesystem::exists(prefs)) {
    std::filesystem::copy_file(prefs, game.DataDir() / "prefs.json");
  }
  const auto result = game.RunFile(folder / (name + ".txt"));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  GetParam().check(result.dump);
}

// "crash-and-play-again" as "CrashAndPlayAgain".
std::string ExampleName(const ::testing::TestParamInfo<Example>& info) {
  std::string name;
  bool upper = true;
  for (const char c : std::string(info.param.name)) {
    if (c == '-') {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleScript, ::testing::ValuesIn(kExamples), ExampleName);

// Every script of the folder is one of the examples above: a new one comes with its check.
TEST(ExampleScripts, EachOneHasItsCheck) {
  const std::filesystem::path folder = std::filesystem::path(ZX_SOURCE_DIR) / "examples/scripts";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    const std::string name = entry.path().stem().string();
    const bool checked = std::any_of(std::begin(kExamples), std::end(kExamples),
                                     [&](const Example& e) { return name == e.name; });
    EXPECT_TRUE(checked) << entry.path() << " has no check in ExampleScriptsTest.cpp";
  }
}

}  // namespace
