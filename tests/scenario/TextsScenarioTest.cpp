// Words the screens show come from the text table: the settings switches' "ON" / "OFF" and
// the colour swatches' "LOCK" (the countdown's "GO!" is in RideStartScenarioTest).
#include <gtest/gtest.h>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::json;
using garagescenario::kToGarage;
using garagescenario::Player;
using zxtest::Scenario;

TEST(TextsScenario, TheSoundSwitchesSayOnOrOff) {
  Scenario game;
  const garagescenario::Dumps dumps(game);
  auto result = game.Run(std::string("wait 2s\n") + Clicks({"OpenSettings"}) + dumps.At("on") +
                         Clicks({"ClickMusic"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(dumps.Read("on")["labels"]["TXT_On"], json({"ON", "ON"}));
  EXPECT_FALSE(dumps.Read("on")["labels"].contains("TXT_Off"));
  EXPECT_EQ(result.dump["labels"]["TXT_Off"], "OFF");  // music
  EXPECT_EQ(result.dump["labels"]["TXT_On"], "ON");    // effects
  // The next launch opens the panel as the switches were left.
  result = game.Run(std::string("wait 2s\n") + Clicks({"OpenSettings", "ClickSFX"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["labels"]["TXT_Off"], json({"OFF", "OFF"}));
  EXPECT_FALSE(result.dump["labels"].contains("TXT_On"));
}

TEST(TextsScenario, ColoursNotOwnedSayLockFromTheTextTable) {
  Scenario game;
  game.WritePrefs(Player({{"QB_mymotos", "0"}, {"QB_colorslambreta", "0, 2"}}));
  const auto result = game.Run(std::string(kToGarage) + Clicks({"OpenColors"}));
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.dump["labels"]["TXT_Lock"], json({"LOCK", "LOCK"}));  // colours 1 and 3
}

}  // namespace
