// The game flow through the headless game: boot, loading, menu, garage, ride, pause, back
// key, and the sound switches across launches.
#include <gtest/gtest.h>

#include "tests/scenario/ScenarioHarness.h"

namespace {

using zxtest::Scenario;

// Boot (0.5 s) and the background load of the game scene take well under 2 s.
constexpr const char* kToTheMenu = "wait 2s\n";

TEST(FlowScenario, FirstLaunchReachesTheMenuWithTheProgressSeeded) {
  Scenario game;
  const auto result = game.Run(kToTheMenu);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto& dump = result.dump;
  EXPECT_EQ(dump["scene"], "GamePlay");
  EXPECT_EQ(dump["screen"], "menu");
  EXPECT_EQ(dump["runState"], "pause");
  const auto& prefs = dump["prefs"];
  EXPECT_EQ(prefs["QB_mymotos"], "0");
  for (const char* key : {"QB_colorslambreta", "QB_colorscross", "QB_colorsharley",
                          "QB_colorsraiabuza"}) {
    EXPECT_EQ(prefs[key], "0") << key;
  }
  EXPECT_EQ(prefs["QB_attributeslambreta"], "3, 2, 4, 6");
  EXPECT_EQ(prefs["QB_attributescross"], "4, 3, 5, 5");
  EXPECT_EQ(prefs["QB_attributesharley"], "6, 6, 7, 6");
  EXPECT_EQ(prefs["QB_attributesraiabuza"], "7, 7, 5, 6");
  EXPECT_EQ(prefs["QB_limits"], "ATRIBUTOS LIMITADO");
  // And it reached the disk.
  EXPECT_EQ(game.ReadPrefs()["QB_mymotos"], "0");
  // Menu labels come from the text table.
  EXPECT_EQ(dump["labels"]["TXT_Play"], "PLAY");
}

TEST(FlowScenario, ALaterLaunchKeepsChangedAttributes) {
  Scenario game;
  game.WritePrefs({{"QB_limits", "ATRIBUTOS LIMITADO"}, {"QB_attributescross", "8, 3, 5, 5"}});
  const auto result = game.Run(kToTheMenu);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["prefs"]["QB_attributescross"], "8, 3, 5, 5");
  EXPECT_FALSE(result.dump["prefs"].contains("QB_attributeslambreta"));
}

TEST(FlowScenario, TheLoadingLabelCountsToOneHundred) {
  Scenario game;
  // A dump after every frame from the boot scene's end until the game scene is in.
  std::string script = "wait 29\n";
  for (int i = 0; i < 90; ++i) {
    script += "wait 1\ndump " + (game.DataDir() / ("frame" + std::to_string(i) + ".json")).string() +
              "\n";
  }
  const auto result = game.Run(script);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::vector<std::string> texts;
  std::string lastScene;
  for (int i = 0; i < 90; ++i) {
    std::ifstream in(game.DataDir() / ("frame" + std::to_string(i) + ".json"));
    const auto dump = nlohmann::json::parse(in);
    lastScene = dump["scene"];
    if (dump["scene"] == "Loading" && dump["labels"].contains("percentage")) {
      const std::string text = dump["labels"]["percentage"];
      // Empty until the loading screen's first frame begins the load.
      if (!text.empty() && (texts.empty() || texts.back() != text)) texts.push_back(text);
    }
  }
  EXPECT_EQ(lastScene, "GamePlay");
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts.front(), "LOADING 0");
  EXPECT_EQ(texts.back(), "LOADING 100%");
  // In between it counts up in whole percents, never past 89 before it says 100%.
  for (std::size_t i = 1; i + 1 < texts.size(); ++i) {
    const int percent = std::stoi(texts[i].substr(8));
    EXPECT_GT(percent, 0);
    EXPECT_LT(percent, 90);
  }
}

TEST(FlowScenario, BackKeyOnEachScreen) {
  Scenario game;
  // A player past the garage's tutorial page, which would take the first press.
  game.WritePrefs({{"QB_tutorialstore", "store"}});
  // Held down in the garage: back to the menu once, no quit.
  auto result = game.Run(std::string(kToTheMenu) +
                         "click SetFakeSceneStore\nwait 2\nkeydown Escape\nwait 30\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["screen"], "menu");
  EXPECT_GT(result.dump["frame"].get<int>(), 150);  // it did not quit

  // A second press, in the menu, quits.
  result = game.Run(std::string(kToTheMenu) +
                    "click SetFakeSceneStore\nwait 2\nkey Escape\nwait 2\nkey Escape\nwait 600\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["screen"], "menu");
  EXPECT_LT(result.dump["frame"].get<int>(), 300);  // it quit long before the last wait ended
}

TEST(FlowScenario, PauseAndResumeARun) {
  Scenario game;
  const auto result = game.Run(std::string(kToTheMenu) +
                               "click SetFakeSceneStore\nwait 2\nclick CloseTutorialStore\nwait 1\n"
                               "click ActiveMoto\nwait 1\nclick CloseTutorialGameplay\nwait 4s\n"
                               "key Escape\nwait 2\n"
                               "dump " + (game.DataDir() / "paused.json").string() + "\n"
                               "click UnPauseGame\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::ifstream in(game.DataDir() / "paused.json");
  const auto paused = nlohmann::json::parse(in);
  EXPECT_EQ(paused["screen"], "gameplay");
  EXPECT_EQ(paused["runState"], "pause");
  EXPECT_TRUE(paused["labels"].contains("TXT_Back") || paused["controls"].size() > 0);
  EXPECT_EQ(result.dump["runState"], "play");
  EXPECT_EQ(result.dump["screen"], "gameplay");
}

TEST(FlowScenario, SoundSwitchesPersistAcrossLaunches) {
  Scenario game;
  auto result = game.Run(std::string(kToTheMenu) +
                         "click OpenSettings\nwait 2\nclick ClickMusic\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["prefs"]["MusicVolume"], 1);
  EXPECT_EQ(result.dump["prefs"]["EffectsVolume"], 0);
  EXPECT_EQ(result.dump["audioVolumes"]["Music"], 0.0);

  result = game.Run(std::string(kToTheMenu) + "click OpenSettings\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["prefs"]["MusicVolume"], 1);
  EXPECT_EQ(result.dump["audioVolumes"]["Music"], 0.0);
  EXPECT_EQ(result.dump["audioVolumes"]["SFX"], 1.0);

  result = game.Run(std::string(kToTheMenu) +
                    "click OpenSettings\nwait 2\nclick ClickMusic\nclick ClickSFX\nwait 2\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["prefs"]["MusicVolume"], 0);
  EXPECT_EQ(result.dump["prefs"]["EffectsVolume"], 1);
  EXPECT_EQ(result.dump["audioVolumes"]["Music"], 1.0);
  EXPECT_EQ(result.dump["audioVolumes"]["SFX"], 0.0);
}

TEST(FlowScenario, BadInputExitsWithTwoAndNamesIt) {
  Scenario game;
  auto result = game.Run("wait 2\nfly away\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("scenario.txt:2: unknown command \"fly\""), std::string::npos)
      << result.output;
  result = game.Run(std::string(kToTheMenu) + "click NoSuchControl\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("scenario.txt:2: control \"NoSuchControl\" is absent"), std::string::npos) << result.output;
  EXPECT_TRUE(result.dump.contains("frame"));  // the dump is written whatever ended the run
  result = game.Run("wait 1\n", "--speed 3");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("unknown flag \"--speed\""), std::string::npos);
}

}  // namespace
