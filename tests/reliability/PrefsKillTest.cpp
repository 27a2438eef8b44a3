// The preference store under SIGKILL: a child process saves a new generation every frame
// and is killed at random moments; after every kill the store must open clean and hold one
// whole generation, no older than the one before the child started.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "tests/reliability/PrefsGeneration.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Starts the writer on `folder`; its stdout comes through `output`.
pid_t StartWriter(const fs::path& folder, int& output) {
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::string program = ZX_PREFS_WRITER;
  std::string folderText = folder.string();
  char* argv[] = {program.data(), folderText.data(), nullptr};
  pid_t child = -1;
  if (::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  output = pipeEnds[0];
  return child;
}

// Waits for the writer's first save; false if it ended first.
bool WaitForFirstSave(int output) {
  std::string said;
  char letter;
  while (said != "saved\n" && ::read(output, &letter, 1) == 1) said += letter;
  return said == "saved\n";
}

// What a fresh store makes of `file` when it is the only file in a folder.
std::string CheckFileAlone(const fs::path& file, int& generation) {
  zxtest::TempDir copy;
  fs::copy_file(file, copy / "prefs.json");
  eng::LogCapture capture;
  eng::Preferences store;
  if (!store.OpenFolder(copy.Path())) return "cannot open";
  if (capture.Count(eng::LogLevel::Error) > 0) return capture.Entries().back().message;
  return zxreliability::CheckGeneration(store, generation);
}

TEST(PreferencesUnderKill, EveryKillLeavesOneWholeGeneration) {
  constexpr int kKills = 40;
  zxtest::TempDir dir;
  std::mt19937 random(20240611);  // fixed: the same kill moments every run
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  int lastGeneration = 0;
  int killedMidWrite = 0;

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int output = -1;
    pid_t child = StartWriter(dir.Path(), output);
    ASSERT_GT(child, 0) << "cannot start " << ZX_PREFS_WRITER;
    bool saved = WaitForFirstSave(output);
    if (saved) ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(output);
    ASSERT_TRUE(saved) << "the writer ended before saving, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    if (fs::exists(dir / "prefs.json.tmp") || fs::exists(dir / "prefs.json.bak.tmp")) {
      ++killedMidWrite;
    }

    eng::LogCapture capture;
    eng::Preferences store;
    ASSERT_TRUE(store.OpenFolder(dir.Path()));
    ASSERT_EQ(capture.Count(eng::LogLevel::Error), 0u) << capture.Entries().front().message;
    int generation = 0;
    ASSERT_EQ(zxreliability::CheckGeneration(store, generation), "");
    // The writer saved at least once on top of what it found.
    ASSERT_GT(generation, lastGeneration);

    // The backup is whole too: the generation before, or the same one when the kill came
    // between keeping the backup and replacing the file.
    // (There is no backup only before the second save ever.)
    if (generation > 1 || fs::exists(dir / "prefs.json.bak")) {
      int backupGeneration = 0;
      ASSERT_EQ(CheckFileAlone(dir / "prefs.json.bak", backupGeneration), "");
      EXPECT_TRUE(backupGeneration == generation - 1 || backupGeneration == generation)
          << "backup generation " << backupGeneration << ", file generation " << generation;
    }
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    }
    lastGeneration = generation;
  }
  // How many kills hit inside a write depends on timing; shown, not asserted.
  std::printf("%d kills, %d inside a write, %d generations saved\n", kKills, killedMidWrite,
              lastGeneration);
  RecordProperty("killedMidWrite", killedMidWrite);
  RecordProperty("generations", lastGeneration);
}

}  // namespace
