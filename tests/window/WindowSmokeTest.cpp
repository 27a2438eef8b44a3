// The program in a window (under Xvfb in the tests): it draws the menu and writes a
// screenshot; without a display it plays headless, and refuses a screenshot it cannot take.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/window/PngImage.h"

namespace {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

GameRun RunGame(const std::string& environment, const std::string& arguments) {
  // The GL and sound drivers keep memory to the end that the leak checker of a sanitizer
  // build cannot tell from ours (their libraries are unloaded by then); our own leaks are
  // caught by the headless runs.
  const std::string command = "env ASAN_OPTIONS=detect_leaks=0 " + environment + " " +
                              ZEPHYRAX_BINARY + " " + arguments + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(WindowSmoke, DrawsTheMenuAndWritesAScreenshotOfTheWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  zxtest::TempDir dir;
  const std::string shot = (dir / "out.png").string();
  const GameRun run = RunGame("", "--data-dir '" + (dir / "data").string() + "' --screenshot '" +
                                  shot + "' --frames 120");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const zxtest::PngImage image = zxtest::ReadPng(shot);
  ASSERT_TRUE(image.read) << run.output;
  EXPECT_EQ(image.width, 1280);
  EXPECT_EQ(image.height, 720);
  // The menu: a backdrop, a title, buttons and their captions, smooth edges.
  EXPECT_GT(image.colours, 50u);
  // The game ran in that window: its progress is in the data folder.
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.json")) << run.output;
}

TEST(WindowSmoke, WithoutADisplayTheGamePlaysHeadless) {
  zxtest::TempDir dir;
  const GameRun run = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY",
                          "--data-dir '" + (dir / "data").string() + "' --frames 30");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("playing headless"), std::string::npos) << run.output;
}

TEST(WindowSmoke, AScreenshotWithoutAWindowIsAnError) {
  zxtest::TempDir dir;
  const std::string shot = (dir / "out.png").string();
  GameRun run = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY",
                    "--data-dir '" + (dir / "data").string() + "' --screenshot '" + shot +
                        "' --frames 30");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("no screenshot without a window"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(shot));
  run = RunGame("", "--headless --screenshot '" + shot + "'");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("--screenshot needs the window"), std::string::npos) << run.output;
}

}  // namespace
