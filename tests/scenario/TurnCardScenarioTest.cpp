// The game is landscape: on a screen taller than wide it waits behind the turn card, full
// screen and over everything, and takes up where it was once the screen turns back.
#include <gtest/gtest.h>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::Clicks;
using garagescenario::Dumps;
using garagescenario::json;
using garagescenario::Player;
using zxtest::Scenario;

std::vector<std::string> Texts(const json& dump) {
  std::vector<std::string> texts;
  for (const json& label : dump["layout"]["labels"]) texts.push_back(label["text"]);
  return texts;
}

bool Shows(const json& dump, const std::string& text) {
  const auto texts = Texts(dump);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(TurnCard, UprightTheGameWaitsBehindTheCardAndTurnedItPlays) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player());
  const auto result = game.Run("wait 2s\n" + dumps.At("upright") + "resolution 844x390\nwait 2s\n",
                               "--seed 1 --resolution 390x844 --platform android");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json upright = dumps.Read("upright");
  EXPECT_TRUE(upright["layout"]["upright"]);
  EXPECT_LE(upright["frame"].get<int>(), 1);  // one frame, then nothing moves
  EXPECT_TRUE(Shows(upright, "TURN YOUR PHONE"));
  EXPECT_EQ(upright["controls"], json::array());
  // Turned: the game plays on to its menu.
  const json& sideways = result.dump;
  EXPECT_FALSE(sideways["layout"]["upright"]);
  EXPECT_FALSE(Shows(sideways, "TURN YOUR PHONE"));
  EXPECT_EQ(sideways["screen"], "menu");
  EXPECT_EQ(sideways["controls"], json({"SetFakeSceneStore", "OpenSettings"}));
  EXPECT_GT(sideways["frame"].get<int>(), 100);
}

// Turned upright in a ride: the ride stands still, what the player held is let go, and the
// run goes on from the same place once the phone is sideways again.
TEST(TurnCard, TurnedUprightInARideTheRideWaitsAndLetsGoOfTheButtons) {
  Scenario game;
  const Dumps dumps(game);
  game.WritePrefs(Player());
  const std::string script = std::string(garagescenario::kToGarage) + Clicks({"ActiveMoto"}) +
                             "wait 5s\npress ButtonBreak\nwait 10\n" + dumps.At("braking") +
                             "resolution 390x844\nwait 2\n" + dumps.At("turned") +
                             "wait 3s\n" + dumps.At("waited") + "resolution 1280x720\nwait 1s\n";
  const auto result = game.Run(script);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const json braking = dumps.Read("braking");
  ASSERT_EQ(braking["runState"], "play");
  EXPECT_TRUE(braking["rider"]["brake"]);
  const json turned = dumps.Read("turned");
  const json waited = dumps.Read("waited");
  EXPECT_FALSE(turned["rider"]["brake"]);  // the finger on the brake was let go
  EXPECT_EQ(waited["rider"]["distance"], turned["rider"]["distance"]);  // nothing moved
  EXPECT_EQ(waited["frame"], turned["frame"]);
  EXPECT_EQ(waited["timeScale"], 0);  // paused as in the background
  EXPECT_TRUE(Shows(waited, "WIDEN THE WINDOW"));  // the desktop's words
  for (const json& control : waited["layout"]["controls"]) {
    EXPECT_EQ(control["cover"], "fully") << control["name"];
    EXPECT_EQ(control["coveredBy"], json({"TurnPhoneBackdrop"})) << control["name"];
  }
  // Turned back: the same run rides on.
  const json& after = result.dump;
  EXPECT_EQ(after["runState"], "play");
  EXPECT_EQ(after["timeScale"], 1);
  EXPECT_GT(after["rider"]["distance"].get<double>(), waited["rider"]["distance"].get<double>());
  EXPECT_EQ(after["frame"].get<int>(), waited["frame"].get<int>() + 60);
}

TEST(TurnCard, AScriptSaysABadResolution) {
  Scenario game;
  const auto result = game.Run("wait 1\nresolution 390\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("scenario.txt:2: resolution takes WIDTHxHEIGHT"),
            std::string::npos)
      << result.output;
}

}  // namespace
