// The data folder under faults, through the program: one game per folder (the others are
// told who holds it and exit 3), and progress that cannot be saved is said on screen and
// ends the run with exit 4, without ever rolling the progress back.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario/ScenarioHarness.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/TempDir.h"

// Runs the game binary against temporary data folders and judges it by its exit code, its captured
// output, its dump and the files it leaves behind. Games that must overlap or be killed go through
// StartGame, whose pid goes to WaitForExit; only after that wait is the output file complete. The
// permission cases run a shell command inside AsAnotherUser instead, and the last test uses the
// Scenario harness. Folders are prepared before the launch, and permissions taken away are given
// back before the files are read or removed.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using zxtest::Scenario;

// A file that cannot be opened reads as an empty string, so a caller may poll for a file that does
// not exist yet.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game as a child process, its stdout and stderr going to `output`.
pid_t StartGame(const std::vector<std::string>& args, const fs::path& output) {
  // The argv pointers below point into these strings, so `words` must outlive the spawn and must
  // not grow once argv is being filled.
  std::vector<std::string> words{ZEPHYRAX_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The order matters: stdout is opened on the file first, then stderr is duplicated from it. Both
  // then share one file offset and do not overwrite each other; the other way round, stderr would
  // go to the test's own stdout.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = -1;
  // posix_spawn returns an error number and leaves the pid unspecified on failure, hence the
  // explicit -1.
  if (::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

int WaitForExit(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  // A game ended by a signal gives -1, which matches none of the exit codes expected here, so a
  // crash cannot pass for a refusal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Parsing does not throw: missing, broken or non-object JSON gives -1, while a sound object
// without the key gives 0.
int CoinsIn(const fs::path& prefs) {
  const auto json = nlohmann::json::parse(ReadText(prefs), nullptr, false);
  return json.is_object() ? json.value("QB_coins", 0) : -1;
}

TEST(DataFolder, OfManyGamesStartedAtOnceExactlyOnePlaysAndNoCoinIsLost) {
  constexpr int kGames = 8;
  zxtest::TempDir data;
  zxtest::TempDir work;
  std::ofstream(data / "prefs.json") << R"({"QB_coins": 1000})";
  std::vector<pid_t> games;
  for (int i = 0; i < kGames; ++i) {
    games.push_back(StartGame({"--autopilot", "--runs", "2", "--max-run-seconds", "20", "--seed",
                               std::to_string(i + 1), "--data-dir", data.Path().string()},
                              work / ("game" + std::to_string(i))));
    ASSERT_GT(games.back(), 0);
  }
  int played = 0;
  pid_t player = 0;
  int paid = 0;
  std::vector<std::string> refusals;
  for (int i = 0; i < kGames; ++i) {
    // Waits in start order, whichever game got the folder. The holder's pid may only be known at
    // the last turn, so the refusals are collected and checked after the loop.
    const int code = WaitForExit(games[i]);
    const std::string output = ReadText(work / ("game" + std::to_string(i)));
    if (code == 0) {
      ++played;
      player = games[i];
      std::smatch paidText;
      ASSERT_TRUE(std::regex_search(output, paidText, std::regex("coins paid (\\d+)"))) << output;
      paid = std::stoi(paidText[1]);
    } else {
      EXPECT_EQ(code, 3) << output;
      refusals.push_back(output);
    }
  }
  ASSERT_EQ(played, 1);
  EXPECT_GT(paid, 0);
  // The starting 1000 plus what the one player reported: with "coins paid 250" the file must hold
  // 1250. A write by a refused game, or a lost payout, would break the sum.
  EXPECT_EQ(CoinsIn(data / "prefs.json"), 1000 + paid);
  // Each refusal names the folder and the game that has it.
  for (const std::string& output : refusals) {
    EXPECT_NE(output.find(data.Path().string()), std::string::npos) << output;
    EXPECT_NE(output.find("pid " + std::to_string(player)), std::string::npos) << output;
  }
}

TEST(DataFolder, TheLockGoesWithTheGameEvenWhenItIsKilled) {
  zxtest::TempDir data;
  zxtest::TempDir work;
  // A wait this long keeps the holder running until it is killed below.
  std::ofstream(work / "long.txt") << "wait 1000000\n";
  const pid_t holder = StartGame(
      {"--headless", "--data-dir", data.Path().string(), "--script", (work / "long.txt").string()},
      work / "holder");
  ASSERT_GT(holder, 0);
  // It has the folder once its pid is in the lock file.
  const std::string pidLine = std::to_string(holder) + "\n";
  // Polls for up to about 5 s (500 times 10 ms). The newline is part of the match, so a
  // half-written pid is not accepted; the assertion after the loop tells success from running out
  // of tries.
  for (int i = 0; i < 500 && ReadText(data / "zephyrax.lock") != pidLine; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(ReadText(data / "zephyrax.lock"), pidLine);

  // With only 10 frames, a second game that wrongly got the folder would end with 0 instead of
  // blocking the test.
  const auto refused = StartGame(
      {"--headless", "--frames", "10", "--data-dir", data.Path().string()}, work / "second");
  EXPECT_EQ(WaitForExit(refused), 3);
  const std::string said = ReadText(work / "second");
  EXPECT_NE(said.find("in use by another game (pid " + std::to_string(holder) + ")"),
            std::string::npos)
      << said;

  ::kill(holder, SIGKILL);
  // SIGKILL cannot be caught, so the game has no chance to clean up. Reaping it here makes sure
  // the process is gone before the next one asks for the folder.
  WaitForExit(holder);
  const auto after = StartGame({"--headless", "--frames", "10", "--data-dir", data.Path().string()},
                               work / "after");
  EXPECT_EQ(WaitForExit(after), 0) << ReadText(work / "after");
}

// Each case makes the data folder fail a different way; the run must say so on screen (the
// dump's notice), on stderr, and end with exit 4.
TEST(DataFolder, ProgressThatCannotBeSavedIsSaidAndEndsTheRunWithExit4) {
  // `make` is called inside the loop, so each case spoils a fresh directory of its own.
  struct Case {
    const char* name;
    std::function<fs::path(const zxtest::TempDir&)> make;  // returns the --data-dir
    const char* reason;                                    // part of the notice
  };
  const Case cases[] = {
      {"the folder is a file",
       [](const zxtest::TempDir& d) {
         std::ofstream(d / "file") << "x";
         return d / "file";
       },
       "cannot use the folder"},
      {"a folder we may not write to",
       [](const zxtest::TempDir& d) {
         fs::create_directory(d / "data");
         std::ofstream(d / "data" / "prefs.json") << R"({"QB_coins": 50})";
         // Taking away only the write bit leaves prefs.json reachable, so it is creating or
         // replacing files in the folder that fails.
         if (!zxtest::ChecksRunAsNobody())
           fs::permissions(d / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return d / "data";
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zxtest::TempDir dir;
    zxtest::TempDir work;
    // The shell's output file and the dump are written here by the other user. `dir` is not handed
    // over, which would undo the fault.
    zxtest::GiveToCheckUser(work.Path());
    const fs::path folder = c.make(dir);
    const fs::path dump = work / "dump.json";
    const fs::path output = work / "output.txt";
    const std::string command = std::string(ZEPHYRAX_BINARY) + " --headless --frames 120 " +
                                "--data-dir '" + folder.string() + "' --dump '" + dump.string() +
                                "' > '" + output.string() + "' 2>&1";
    // The callback reports as text: empty for exit 4, otherwise for instance "exit code 0". The
    // text is judged only after the permissions are back.
    const std::string problem = zxtest::AsAnotherUser([&]() -> std::string {
      const int status = std::system(command.c_str());
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return code == 4 ? "" : "exit code " + std::to_string(code);
    });
    // Comes before the assertions that can leave the test early, since the folder's contents
    // cannot be deleted without the write bit. The case whose folder is a file has nothing to
    // restore.
    if (fs::is_directory(folder)) fs::permissions(folder, fs::perms::owner_all);
    const std::string said = ReadText(output);
    EXPECT_EQ(problem, "") << said;
    EXPECT_NE(said.find("Progress is not being saved"), std::string::npos) << said;
    const auto state = nlohmann::json::parse(ReadText(dump), nullptr, false);
    ASSERT_TRUE(state.is_object()) << said;
    ASSERT_TRUE(state["notice"].is_string()) << state["notice"];
    const std::string notice = state["notice"];
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    EXPECT_EQ(notice.rfind("Progress is not being saved: ", 0), 0u) << notice;
    EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
  }
}

// 123,456 coins in a prefs.json that this user may not read, 100 in the backup: the game
// must neither take the file for damaged nor load the backup.
TEST(DataFolder, AnUnreadableSaveIsNeverRolledBackToTheBackup) {
  zxtest::TempDir data;
  zxtest::TempDir work;
  zxtest::GiveToCheckUser(work.Path());
  std::ofstream(data / "prefs.json") << R"({"QB_coins": 123456, "QB_mymotos": "0"})";
  std::ofstream(data / "prefs.json.bak") << R"({"QB_coins": 100, "QB_mymotos": "0"})";
  // The folder is handed over and only prefs.json is then closed. The game could therefore still
  // rename or replace the file, which the checks at the end would notice.
  zxtest::GiveToCheckUser(data.Path());
  fs::permissions(data / "prefs.json", fs::perms::none);
  const fs::path dump = work / "dump.json";
  const std::string command = std::string(ZEPHYRAX_BINARY) + " --headless --frames 120 " +
                              "--data-dir '" + data.Path().string() + "' --dump '" + dump.string() +
                              "' > '" + (work / "out").string() + "' 2>&1";
  const std::string problem = zxtest::AsAnotherUser([&]() -> std::string {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 4
               ? ""
               : "exit " + std::to_string(WEXITSTATUS(status));
  });
  EXPECT_EQ(problem, "") << ReadText(work / "out");
  const auto state = nlohmann::json::parse(ReadText(dump), nullptr, false);
  ASSERT_TRUE(state.is_object());
  // 100 is the backup's figure; seeing it here would mean that the backup had been loaded.
  EXPECT_NE(state["prefs"].value("QB_coins", 0), 100);
  EXPECT_NE(std::string(state["notice"]).find("Permission denied"), std::string::npos);
  // The test needs read access again to prove that both files still hold their own figures.
  fs::permissions(data / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(CoinsIn(data / "prefs.json"), 123456);
  EXPECT_EQ(CoinsIn(data / "prefs.json.bak"), 100);
  // A save taken for damaged is set aside under a name containing "damaged", so no such name may
  // appear.
  for (const auto& entry : fs::directory_iterator(data.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
}

TEST(DataFolder, StrayThingsUnderOurNamesNeitherHangNorStopTheSaving) {
  Scenario game;
  fs::create_directory(game.DataDir() / "prefs.json.tmp");  // an old temporary name
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so a
  // plain open of the save would hang the launch.
  ASSERT_EQ(::mkfifo((game.DataDir() / "prefs.json").c_str(), 0644), 0);
  const auto result = game.Run("wait 120\n");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_TRUE(result.dump["notice"].is_null());
  EXPECT_TRUE(fs::is_regular_file(game.DataDir() / "prefs.json"));
  // The FIFO held no progress, so the new file carries the value a first launch seeds.
  EXPECT_EQ(game.ReadPrefs()["QB_mymotos"], "0");
  int strays = 0, damaged = 0;
  for (const auto& entry : fs::directory_iterator(game.DataDir())) {
    const std::string name = entry.path().filename().string();
    // Each bool adds 0 or 1. The stray must still be a directory, which shows it was moved aside
    // and not replaced.
    strays += name.rfind("prefs.json.tmp.stray-", 0) == 0 && entry.is_directory();
    damaged += name.rfind("prefs.json.damaged-", 0) == 0;
  }
  EXPECT_EQ(strays, 1);
  EXPECT_EQ(damaged, 1);  // the FIFO, kept aside
}

}  // namespace
