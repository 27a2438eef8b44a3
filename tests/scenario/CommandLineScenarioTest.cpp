// The program's command line and scripts under bad input: each refusal is exit 2 with a
// short message that names the problem, and nothing runs forever, floods the terminal or
// writes where it was not asked to.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/scenario/ScenarioHarness.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// What a shell run left behind. The exit code stays -1 unless the shell ended normally, so a run
// killed by a signal matches neither 0 nor 2.
struct Ran {
  int exitCode = -1;
  std::string output;
};

// Runs `shellLine` (the game is $GAME in it) in `folder`, stdout and stderr together.
Ran RunIn(const fs::path& folder, const std::string& shellLine) {
  // The name is fixed and the redirection truncates it, so each run in a folder replaces the last
  // one's output, and two runs must not share a folder at once.
  const fs::path out = folder / "output.txt";
  // The game starts inside `folder`, so anything it writes to a relative path lands where the
  // tests can look for it. The && chain stops if the cd fails, so the game is not run in the wrong
  // place.
  const std::string command = "cd '" + folder.string() + "' && GAME='" + ZEPHYRAX_BINARY + "' && " +
                              shellLine + " > '" + out.string() + "' 2>&1";
  Ran ran;
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so it has to be unpacked before it is
  // compared.
  ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  ran.output = text.str();
  return ran;
}

TEST(CommandLine, BadFlagsAndScriptsAreRefusedWithExit2) {
  zxtest::TempDir work;
  fs::create_directory(work / "a-folder");
  // One MiB over the 16 MiB limit that the message has to name.
  std::ofstream(work / "huge.txt") << std::string(std::size_t{17} * 1024 * 1024, '#');
  // 10 MiB is the 10485760 bytes quoted in the expected message. The file stays under the 16 MiB
  // limit, so it is the line that gets refused and not the file.
  const std::string longWord(std::size_t{10} * 1024 * 1024, 'x');
  std::ofstream(work / "long-line.txt") << "wait 1\n" << longWord << "\n";
  // Every case but the last adds this, which keeps its data inside the temporary folder; the last
  // one tests an empty --data-dir instead.
  const std::string data = " --data-dir '" + (work / "data").string() + "'";
  // Writes a script and returns the command that runs it. The stream is a temporary, closed at the
  // end of its statement, so the text is on disk before the game opens it.
  auto script = [&](const std::string& name, const std::string& text) {
    std::ofstream(work / name) << text;
    return "$GAME --headless --script '" + (work / name).string() + "'" + data;
  };
  struct Case {
    std::string line;
    const char* said;  // part of the message
  };
  // Several values sit just past a limit. A day is 86400 seconds, so 86401 is one too many, and at
  // 60 frames a second it is 5184000 frames, so 5184001 is. 18446744073709551615 is the largest
  // unsigned 64-bit number and has to be refused without wrapping round.
  const Case cases[] = {
      {"$GAME --headless --script '" + (work / "a-folder").string() + "'" + data, "a folder"},
      {"$GAME --headless --script /dev/zero" + data, "a device"},
      {"$GAME --headless --script '" + (work / "huge.txt").string() + "'" + data, "16 MiB"},
      {"$GAME --headless --script '" + (work / "missing.txt").string() + "'" + data,
       "no such script"},
      {"$GAME --headless --frames 5 --dump /no/such/folder/dump.json" + data, "dump"},
      {"$GAME --headless --script '" + (work / "long-line.txt").string() + "'" + data,
       "(10485760 bytes)"},
      {script("plus-seconds.txt", "wait +5s\n"), "not \"+5s\""},
      {script("plus-frames.txt", "wait +5\n"), "not \"+5\""},
      {script("minus-zero.txt", "wait -0s\n"), "not \"-0s\""},
      {script("ages.txt", "wait 100000000000000000000000s\n"), "at most a day"},
      {script("a-day-more.txt", "wait 86401s\n"), "at most a day"},
      {script("frames-past-a-day.txt", "wait 5184001\n"), "at most a day"},
      {"$GAME --autopilot --max-run-seconds 18446744073709551615" + data, "at most 86400"},
      {"$GAME --autopilot --max-run-seconds 86401" + data, "at most 86400"},
      {"$GAME --screenshot shot.png" + data, "--frames"},
      {"$GAME --headless --frames 5 --data-dir ''", "--data-dir"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 300));
    const Ran ran = RunIn(work.Path(), c.line);
    EXPECT_EQ(ran.exitCode, 2) << ran.output.substr(0, 2000);
    EXPECT_NE(ran.output.find(c.said), std::string::npos) << ran.output.substr(0, 2000);
    EXPECT_LT(ran.output.size(), 2000u);  // a bad line is quoted, not echoed whole
  }
  // Nothing was written beside the game for an empty --data-dir.
  EXPECT_FALSE(fs::exists(work / "remote_config_cache.json"));
  EXPECT_FALSE(fs::exists(work / "prefs.json"));
}

TEST(CommandLine, WithoutAHomeTheGameSaysWhereTheProgressGoes) {
  zxtest::TempDir work;
  // With both variables removed the game falls back to a folder beneath the current one, which
  // RunIn has set to `work`.
  const Ran ran = RunIn(work.Path(), "env -u HOME -u XDG_DATA_HOME $GAME --headless --frames 90");
  // canonical() resolves symbolic links, as a temporary folder may be reached through one while
  // the game prints the real path.
  const fs::path folder = fs::canonical(work.Path()) / "zephyrax-data";
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  EXPECT_NE(ran.output.find(folder.string()), std::string::npos) << ran.output;
  EXPECT_TRUE(fs::exists(folder / "prefs.json"));
}

TEST(CommandLine, ATiltFarPastAPhonesRangeKeepsTheRiderOnTheRoad) {
  zxtest::Scenario game;
  game.WritePrefs(
      {{"control", 1}, {"QB_tutorialstore", "store"}, {"QB_tutorialgameplay", "gameplay"}});
  // 1 followed by 400 zeros reads as an infinite number of g.
  const auto result = game.Run(
      "wait 2s\nclick SetFakeSceneStore\nwait 2\nclick ActiveMoto\nwait 3s\nwait 2\n"
      "tilt 1000\nwait 2s\ntilt 1" +
      std::string(400, '0') + "\nwait 1s\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const auto& rider = result.dump["rider"];
  ASSERT_TRUE(rider.is_object());
  // The road's two edges are not symmetric about 0. A position turned into NaN by the infinite
  // tilt would fail as well, since NaN compares false with either bound.
  EXPECT_LE(rider["x"].get<double>(), 10.5);
  EXPECT_GE(rider["x"].get<double>(), -12.5);
  EXPECT_GE(result.dump["hud"]["scoretotal"].get<double>(), 0.0);
}

}  // namespace
