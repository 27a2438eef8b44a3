// The program in a window (under Xvfb in the tests): it draws the menu and writes a
// screenshot; it times its frames; without a display it plays headless, and refuses a
// screenshot it cannot take.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/window/GameRun.h"
#include "tests/window/PngImage.h"

namespace {

using zxtest::GameRun;
using zxtest::RunGame;

// No size is passed here, so the 1280x720 checked below is the one the program picks by itself.
// The run ends on its own after 120 frames.
TEST(WindowSmoke, DrawsTheMenuAndWritesAScreenshotOfTheWindow) {
  // The skip returns from the test at once, so a machine without an X display reports it as
  // skipped rather than failed.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const std::string shot = (dir / "out.png").string();
  const GameRun run = RunGame(
      "", "--data-dir '" + (dir / "data").string() + "' --screenshot '" + shot + "' --frames 120");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const zxtest::PngImage image = zxtest::ReadPng(shot);
  // Stops the test on an unreadable picture, since the size and colour checks below would then
  // tell nothing; the program's own output is printed as the reason.
  ASSERT_TRUE(image.read) << run.output;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  // The menu: a backdrop, a title, buttons and their captions, smooth edges.
  EXPECT_GT(image.colours, 50u);
  // The game ran in that window: its progress is in the data folder.
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.json")) << run.output;
}

// A script plays in the window as it does headless, drawn as it goes: its screenshots show
// the screens it reaches, at the size asked for.
TEST(WindowSmoke, AScriptPlaysInTheWindowAtTheResolutionAskedFor) {
  // The script visits two screens in one run, and the dump written at the end tells which screen
  // and frame the game stopped at.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const auto menu = dir / "menu.png";
  const auto garage = dir / "garage.png";
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before RunGame starts the program that reads it.
  std::ofstream(dir / "script.txt")
      << "wait 60\nscreenshot " << menu.string()
      << "\nclick SetFakeSceneStore\nwait 30\nscreenshot " << garage.string() << "\n";
  const GameRun run =
      RunGame("", "--data-dir '" + (dir / "data").string() + "' --script '" +
                      (dir / "script.txt").string() + "' --resolution 1024x768 --dump '" +
                      (dir / "dump.json").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const zxtest::PngImage first = zxtest::ReadPng(menu.string());
  const zxtest::PngImage second = zxtest::ReadPng(garage.string());
  ASSERT_TRUE(first.read && second.read) << run.output;
  EXPECT_EQ(first.width, 1024);
  EXPECT_EQ(first.height, 768);
  EXPECT_NE(first.hash, second.hash);  // the garage is not the menu
  std::ifstream dump(dir / "dump.json");
  const std::string text((std::istreambuf_iterator<char>(dump)), {});
  // The search is for exact text, spacing included, so a change to how the dump is laid out breaks
  // it. On failure just the first 400 characters are shown.
  EXPECT_NE(text.find("\"screen\": \"store\""), std::string::npos) << text.substr(0, 400);
  // The two waits add up to the frame count, 60 + 30 = 90: the click and the screenshots take no
  // frames of their own.
  EXPECT_NE(text.find("\"frame\": 90"), std::string::npos) << text.substr(0, 400);
}

// A window taller than wide shows only the turn card: the game waits behind it.
TEST(WindowSmoke, AWindowTallerThanWideShowsTheTurnCard) {
  // The picture shows that the card covers the window, and the dump shows that the game knows it
  // is upright and which words it put on the card.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const std::string shot = (dir / "card.png").string();
  const GameRun run = RunGame(
      "", "--data-dir '" + (dir / "data").string() + "' --resolution 450x800 --screenshot '" +
              shot + "' --frames 30 --dump '" + (dir / "dump.json").string() + "'");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const zxtest::PngImage image = zxtest::ReadPng(shot);
  ASSERT_TRUE(image.read) << run.output;
  EXPECT_EQ(image.width, 450);
  EXPECT_EQ(image.height, 800);
  // Of the 450 x 800 = 360,000 pixels, more than 288,000 must share one colour; a menu showing
  // through would break that up. The colour count below then rules out an empty card.
  EXPECT_GT(image.commonestShare, 0.8);  // the card's colour, under an icon and two texts
  EXPECT_GT(image.colours, 20u);
  std::ifstream dump(dir / "dump.json");
  const std::string text((std::istreambuf_iterator<char>(dump)), {});
  EXPECT_NE(text.find("\"upright\": true"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("WIDEN THE WINDOW"), std::string::npos);
}

// Asks for 800x450 and full screen together, so a picture of 1280x720 can come only from the full
// screen taking over from the size asked for.
TEST(WindowSmoke, FullScreenFillsTheMonitor) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const std::string shot = (dir / "out.png").string();
  const GameRun run = RunGame("", "--data-dir '" + (dir / "data").string() +
                                      "' --resolution 800x450 --fullscreen --screenshot '" + shot +
                                      "' --frames 30");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const zxtest::PngImage image = zxtest::ReadPng(shot);
  ASSERT_TRUE(image.read) << run.output;
  EXPECT_EQ(image.width, 1280);  // the test's X screen
  EXPECT_EQ(image.height, 720);
}

// Needs no display and so no skip: --headless rules the window out from the start.
TEST(WindowSmoke, AScreenshotCommandNeedsTheWindow) {
  zxtest::TempDir dir;
  std::ofstream(dir / "script.txt") << "wait 2\nscreenshot " << (dir / "x.png").string() << "\n";
  const GameRun run = RunGame("", "--headless --data-dir '" + (dir / "data").string() +
                                      "' --script '" + (dir / "script.txt").string() + "'");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("script.txt:2: screenshot needs the window"), std::string::npos)
      << run.output;
}

// Checks the form of the two timing reports and not their values, which differ between machines
// and runs.
TEST(WindowSmoke, TimesTheAutopilotsFramesSplitIntoStepUiDrawAndPresent) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const GameRun run = RunGame(
      "", "--data-dir '" + (dir / "data").string() + "' --autopilot --bench-frames 240 --seed 4");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The adjacent raw strings join into one pattern. Brackets that belong to the report are
  // escaped, and [\d.]+ takes a time with or without decimals.
  const std::regex line(
      R"(bench-frames: window, 240 frames \(microseconds, median / 99th percentile\): )"
      R"(frame [\d.]+ / [\d.]+, step [\d.]+ / [\d.]+, ui [\d.]+ / [\d.]+, )"
      R"(draw [\d.]+ / [\d.]+, present [\d.]+ / [\d.]+; \d+ steps per second)");
  EXPECT_TRUE(std::regex_search(run.output, line)) << run.output;
  // The start-up report is a separate line, with the first frame split into the same four parts as
  // the frames above.
  const std::regex start(
      R"(bench-frames: window start \(milliseconds\): window and GL context [\d.]+, )"
      R"(renderer [\d.]+, game [\d.]+, first frame [\d.]+ \(step [\d.]+, ui [\d.]+, )"
      R"(draw [\d.]+, present [\d.]+\), in all [\d.]+)");
  EXPECT_TRUE(std::regex_search(run.output, start)) << run.output;
}

// The env command removes both display variables for the started program alone, so this holds even
// when the tests themselves run under an X server. The missing display is a fallback and not an
// error: exit code 0, with the reason printed.
TEST(WindowSmoke, WithoutADisplayTheGamePlaysHeadless) {
  zxtest::TempDir dir;
  const GameRun run = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY",
                              "--data-dir '" + (dir / "data").string() + "' --frames 30");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("playing headless"), std::string::npos) << run.output;
}

// Two refusals with different exit codes: 1 when a window was wanted but there is no display, 2
// when the options contradict each other, as --headless and --screenshot do.
TEST(WindowSmoke, AScreenshotWithoutAWindowIsAnError) {
  zxtest::TempDir dir;
  const std::string shot = (dir / "out.png").string();
  GameRun run =
      RunGame("env -u DISPLAY -u WAYLAND_DISPLAY", "--data-dir '" + (dir / "data").string() +
                                                       "' --screenshot '" + shot + "' --frames 30");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("no screenshot without a window"), std::string::npos) << run.output;
  // The refusal must not leave a file behind that could pass for a picture.
  EXPECT_FALSE(std::filesystem::exists(shot));
  run = RunGame("", "--headless --screenshot '" + shot + "'");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("--screenshot needs the window"), std::string::npos) << run.output;
}

}  // namespace
