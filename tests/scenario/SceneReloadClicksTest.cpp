// The game scene's controls while the scene is built again in the background: a click on a
// control of the scene on the screen acts on that scene's own objects, never on the half-built
// next one's, nor on the freed objects of a build that was dropped (the asan build stops at
// any touch of freed memory).
#include <gtest/gtest.h>

#include <string>

#include "app/Controls.h"
#include "engine/core/Engine.h"
#include "tests/scenario/RideHarness.h"

namespace {

enum class NextBuild { UnderWay, Dropped };

struct Click {
  const char* name;
  bool fromGarage;      // clicked in the garage, else in the menu
  const char* control;  // the control clicked
  const char* shows;    // the object of the scene on the screen that the click shows
};

constexpr Click kClicks[] = {
    {"MenuPlay", false, "SetFakeSceneStore", "Garage"},
    {"MenuSettings", false, "OpenSettings", "Settings"},
    {"GarageBack", true, "Menubackbutton", "MainMenu"},
    {"GarageStart", true, "ActiveMoto", "Gameplay"},
};

// Any object of the scene on the screen, shown or hidden.
eng::SceneObject* Find(const eng::Engine& engine, const std::string& name) {
  for (const auto& root : engine.Roots()) {
    if (root->Name() == name) return root.get();
    if (eng::SceneObject* found = root->FindDescendant(name)) return found;
  }
  return nullptr;
}

class SceneReloadClick : public ::testing::TestWithParam<std::tuple<Click, NextBuild>> {};

TEST_P(SceneReloadClick, ActsOnItsOwnScene) {
  const auto& [click, next] = GetParam();
  zxtest::RideGame game({{"QB_tutorialstore", "store"}, {"QB_tutorialgameplay", "gameplay"}});
  eng::Engine& engine = game.Engine();
  ASSERT_TRUE(game.Until([&] { return zx::FindControl(engine, "SetFakeSceneStore").usable; }));
  if (click.fromGarage) game.Click("SetFakeSceneStore");
  const eng::Ref<eng::SceneObject> shown = Find(engine, click.shows);
  ASSERT_TRUE(shown);
  ASSERT_FALSE(shown->ActiveSelf());

  // The next build of the scene has its managers, screens and garage; a dropped one is freed
  // at once, before any more of the next is built.
  ASSERT_NE(engine.LoadSceneInBackground("GamePlay"), nullptr);
  game.Frames(6);
  if (next == NextBuild::Dropped) {
    ASSERT_NE(engine.LoadSceneInBackground("GamePlay"), nullptr);
  }
  game.Click(click.control);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Clicks, SceneReloadClick,
                         ::testing::Combine(::testing::ValuesIn(kClicks),
                                            ::testing::Values(NextBuild::UnderWay,
                                                              NextBuild::Dropped)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  (std::get<1>(test.param) == NextBuild::UnderWay
                                       ? "WhileTheNextBuildIsUnderWay"
                                       : "AfterABuildWasDropped");
                         });

}  // namespace
