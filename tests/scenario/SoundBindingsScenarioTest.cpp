// The sound cues the controls are bound to, heard in a scripted run through the dump's
// `audio`: browsing, secondary buttons, popups opening and closing, the brake, the coins.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenario/GarageScenario.h"

namespace {

using garagescenario::json;
using garagescenario::Player;
using zxtest::Scenario;

int Started(const json& dump, const char* id) {
  return static_cast<int>(std::count(dump["audio"].begin(), dump["audio"].end(), json(id)));
}

// Each control clicked, with time enough after it for its sound to end (sounds already
// playing are not started again).
std::string Spaced(std::initializer_list<const char*> controls) {
  std::string script;
  for (const char* control : controls) script += std::string("click ") + control + "\nwait 30\n";
  return script;
}

TEST(SoundBindingsScenario, EveryCueIsHeardWhereThePlayerExpectsIt) {
  Scenario game;
  const garagescenario::Dumps dumps(game);
  game.WritePrefs(Player());
  const auto result = game.Run(
      std::string("wait 2s\n") + Spaced({"SetFakeSceneStore", "MotoRight", "MotoLeft"}) +
      dumps.At("browsed") + Spaced({"OpenColors", "SetPriceColor1", "RefoundColor"}) +
      dumps.At("popup") +
      Spaced({"Menubackbutton"}) + dumps.At("back") + Spaced({"SetFakeSceneStore", "ActiveMoto"}) +
      "wait 3s\n" + dumps.At("riding") + "press ButtonBreak\nwait 10\nrelease ButtonBreak\n" +
      dumps.At("braked") + "wait 2s\nkeydown S\nwait 40\nkeyup S\n" + dumps.At("brakedAgain") +
      "wait 1s\nkeydown W\nwait 6s\nkeyup W\nwait 2s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // Browsing the bikes: "ui_select" each time.
  EXPECT_EQ(Started(dumps.Read("browsed"), "ui_select"), 2);
  // The colours' tab (secondary); the colour's popup opens and closes; the offer (browsing)
  // and the cancel (secondary).
  const json popup = dumps.Read("popup");
  EXPECT_EQ(Started(popup, "ui_pop1"), 2);
  EXPECT_EQ(Started(popup, "ui_select"), 5);
  EXPECT_EQ(Started(dumps.Read("back"), "ui_select"), 6);  // the garage's back control
  // Main actions keep "ui_click": PLAY twice and the start.
  EXPECT_EQ(Started(dumps.Read("riding"), "ui_click"), 3);
  EXPECT_EQ(Started(dumps.Read("riding"), "gp_brake"), 0);
  // The brake, by its button and by its key.
  EXPECT_EQ(Started(dumps.Read("braked"), "gp_brake"), 1);
  EXPECT_EQ(Started(dumps.Read("brakedAgain"), "gp_brake"), 2);
  // The results pay the coins: "gp_point", as their popup opens.
  EXPECT_EQ(Started(result.dump, "gp_point"), 1);
  EXPECT_EQ(Started(result.dump, "ui_pop1"), 3);
}

}  // namespace
