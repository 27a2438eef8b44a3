// What the phone's services put over the game, in a real window under Xvfb: the store's
// review card after the player agrees to rate the game, then the end of a game's test ad.
// Each screenshot is checked for its own look, not just for being drawn at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/window/GameRun.h"
#include "tests/window/PngImage.h"

namespace {

::testing::AssertionResult Near(const zxtest::PngImage& image, int x, int y, int r, int g, int b) {
  const auto p = image.At(x, y);
  if (std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << p.r << " " << p.g
                                       << " " << p.b << ", not " << r << " " << g << " " << b;
}

bool Dark(const zxtest::PngImage& image, int x, int y) {
  const auto p = image.At(x, y);
  return p.r + p.g + p.b < 200;
}

TEST(ServiceCardsWindow, TheStoresReviewCardAndATestAdAreDrawnOverTheGame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "prefs.json")
      << R"({"QB_tutorialstore": "store", "QB_tutorialgameplay": "gameplay"})";
  const auto card = dir / "card.png";
  const auto ad = dir / "ad.png";
  // To the results (a wheelie held until the bike tips over), yes to the review question,
  // four stars, submit; then the interstitial of the end of the game.
  std::ofstream(dir / "script.txt")
      << "wait 2s\nclick SetFakeSceneStore\nwait 2\nclick ActiveMoto\nwait 3s\nwait 2\n"
         "keydown Up\nwait 1.35s\nkeyup Up\nwait 3.7s\nclick Review\nwait 3\n"
         "click SetReviewStars4\nwait 2\nscreenshot "
      << card.string() << "\n"
      << "click SubmitStoreReview\nwait 30\nscreenshot " << ad.string() << "\n"
      << "click CloseAd\nwait 2\n";
  const zxtest::GameRun run = zxtest::RunGame(
      "", "--data-dir '" + data.string() + "' --platform android --seed 1 --script '" +
              (dir / "script.txt").string() + "' --dump '" + (dir / "dump.json").string() + "'");
  const std::string& output = run.output;
  ASSERT_EQ(run.exitCode, 0) << output;

  const zxtest::PngImage cardShot = zxtest::ReadPng(card);
  ASSERT_TRUE(cardShot.read) << output;
  EXPECT_GT(cardShot.colours, 50u);
  EXPECT_TRUE(Near(cardShot, 230, 400, 255, 255, 255)) << "the white card";
  EXPECT_TRUE(Dark(cardShot, 100, 400)) << "the dimmed game beside it";
  EXPECT_TRUE(Near(cardShot, 268, 180, 255, 159, 26)) << "the game's icon";
  EXPECT_TRUE(Near(cardShot, 815, 560, 13, 115, 89)) << "the submit button";
  EXPECT_EQ(output.find("no glyph"), std::string::npos) << "the stars are in the font";

  const zxtest::PngImage adShot = zxtest::ReadPng(ad);
  ASSERT_TRUE(adShot.read) << output;
  EXPECT_GT(adShot.colours, 50u);
  EXPECT_NE(adShot.hash, cardShot.hash);
  EXPECT_TRUE(Near(adShot, 640, 430, 237, 242, 250)) << "the ad's page over the whole screen";
  EXPECT_TRUE(Near(adShot, 20, 700, 237, 242, 250));
  EXPECT_TRUE(Near(adShot, 640, 555, 41, 115, 230)) << "its button";
  EXPECT_TRUE(Dark(adShot, 1145, 160)) << "its close control";

  std::ifstream dump(dir / "dump.json");
  const std::string text((std::istreambuf_iterator<char>(dump)), {});
  EXPECT_NE(text.find("\"inAppReview_DidPlayerReview\": 1"), std::string::npos);
  EXPECT_NE(text.find("\"masterVolume\": 1.0"), std::string::npos) << "the ad closed";
}

}  // namespace
