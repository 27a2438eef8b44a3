// The game's entry point: in a window, or headless for tests, bots and benchmarks.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/Dump.h"
#include "app/ExitCodes.h"
#include "app/FrameBench.h"
#include "app/GameSession.h"
#include "app/NotificationsListing.h"
#include "app/Recorder.h"
#include "app/ScenarioRunner.h"
#include "app/Script.h"
#include "app/ScriptStart.h"
#include "app/WindowMain.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/DurableFile.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/run/GameManager.h"
#include "platform/ads/AdMediation.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

using zx::kExitBadInput;

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void PrintProgress() {
  std::printf("screen: %s, run state: %s\n", FakesceneName(GameManager::fakescene),
              GameControllerName(GameManager::gamecontroller));
  std::printf("coins: %d, highscore: %d, bikes: \"%s\"\n", SaveLoadMotoWexlo::GetCoins(),
              SaveLoadMotoWexlo::GetHighscore(), SaveLoadMotoWexlo::GetMyMotosString().c_str());
  for (int bike = 0; bike < SaveLoadMotoWexlo::kMotoCount; ++bike) {
    const auto colours = SaveLoadMotoWexlo::GetMotoColors(bike);
    const auto attributes = SaveLoadMotoWexlo::GetAttributes(bike);
    std::string points;
    if (attributes) {
      for (std::size_t i = 0; i < attributes->size(); ++i) {
        points += (i ? ", " : "") + std::to_string((*attributes)[i]);
      }
    }
    std::printf("bike %d: colours \"%s\", attributes [%s]\n", bike, colours ? colours->c_str() : "",
                points.c_str());
  }
}

// The data folder: --data-dir, else the user's data folder; where the environment names
// none, one in the working folder, and the player is told where.
std::filesystem::path DataFolder(const zx::Options& options) {
  if (options.dataDir) return *options.dataDir;
  if (auto folder = eng::Application::DataPathFromEnvironment()) return *folder;
  std::error_code ignored;
  const std::filesystem::path folder =
      std::filesystem::absolute(eng::Application::DefaultDataPath(), ignored);
  std::fprintf(stderr,
               "zephyrax: neither XDG_DATA_HOME nor HOME is set: the progress is kept in %s\n",
               folder.c_str());
  return folder;
}

zx::SessionSettings SettingsFor(const zx::Options& options) {
  zx::SessionSettings settings;
  settings.dataDir = DataFolder(options);
  settings.openPreferences = zx::PreferencesIn(settings.dataDir);
  settings.seed = options.seed ? *options.seed : ClockSeed();
  settings.platform = options.platform;
  settings.backendStatus = options.backendStatus;
  settings.remoteConfig = options.remoteConfig;
  settings.now = options.now;
  if (options.resolution) {
    settings.screenSize = glm::vec2(options.resolution->width, options.resolution->height);
  }
  settings.startAdNetwork = [ads = options.ads] { plat::AdMediation::StartLaunch(ads); };
  settings.storeReview = options.storeReview;
  settings.analytics = []() -> Vantorel::Analytics::IAnalyticsLogger& {
    return Vantorel::Analytics::AnalyticsManager::Instance();
  };
  return settings;
}

int RunHeadless(const zx::Options& options, const zx::SessionSettings& settings,
                const zx::Script* script) {
  zx::StartTimes start;
  const double began = zx::BenchClock();
  zx::GameSession session(settings);
  start.game = zx::BenchClock() - began;
  if (options.benchFrames) {
    const int code = zx::RunFrameBench(
        session, options, start,
        [&session] {
          zx::FrameTimes times;
          const double stepped = zx::BenchClock();
          session.Step();
          times.step = zx::BenchClock() - stepped;
          return times;
        },
        "headless");
    session.Quit();
    if (options.dump) zx::WriteDump(session, *options.dump);
    return code;
  }

  zx::RunLimits limits;
  limits.maxFrames = options.frames;
  // With neither a script nor a frame count, play up to the menu and show the progress.
  const bool toTheMenu = !script && !options.frames;
  if (toTheMenu) limits.maxFrames = 300;
  const zx::RunOutcome outcome = zx::RunScenario(session, script, limits);
  if (outcome.end != zx::RunEnd::GameQuit) session.Quit();
  const bool dumped = !options.dump || zx::WriteDump(session, *options.dump);
  if (outcome.end == zx::RunEnd::ScriptError) {
    std::fprintf(stderr, "zephyrax: %s\n", outcome.error.c_str());
    return kExitBadInput;
  }
  if (!dumped) return kExitBadInput;
  if (toTheMenu) PrintProgress();
  return zx::ProgressExitCode(session);
}

// --- The autopilot ---------------------------------------------------------------------

// Plays the runs headless and prints a line per run and a summary; 1 when it could not
// play them all.
int RunAutopilotHeadless(const zx::Options& options, const zx::SessionSettings& settings) {
  zx::GameSession session(settings);
  zx::AutopilotOptions pilot;
  pilot.runs = options.runs;
  pilot.maxRunSeconds = static_cast<double>(options.maxRunSeconds);
  const zx::AutopilotResult result = zx::RunAutopilot(session, pilot, stdout);
  session.Quit();
  const bool dumped = !options.dump || zx::WriteDump(session, *options.dump);
  long coins = 0;
  int best = 0;
  for (const zx::AutopilotRun& run : result.runs) {
    coins += run.coins;
    best = run.highscore > best ? run.highscore : best;
  }
  std::printf("autopilot: %zu runs, coins paid %ld, best score %d\n", result.runs.size(), coins,
              best);
  if (!dumped) return kExitBadInput;
  const int saved = zx::ProgressExitCode(session);
  if (!result.ok) {
    std::fprintf(stderr, "zephyrax: autopilot: %s\n", result.error.c_str());
    if (saved == zx::kExitOk) return zx::kExitFailed;
  }
  return saved;
}

// The window, unless asked for headless (where no window opens the game plays headless all
// the same), the autopilot, or the timed frames.
int Play(const zx::Options& options, const zx::SessionSettings& settings,
         const zx::Script* script) {
  // --bench-frames times the window unless told headless, with or without the autopilot.
  const bool bench = options.benchFrames.has_value();
  if (options.autopilot && !bench) return RunAutopilotHeadless(options, settings);
  if (!options.headless) {
    if (auto code = zx::RunWindowed(options, settings, script)) return *code;
    // No display: the game plays itself, unless told what to play.
    if (!options.frames && !script && !bench) return RunAutopilotHeadless(options, settings);
  }
  return RunHeadless(options, settings, script);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zx::ParseResult parsed = zx::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "zephyrax: %s\n%s", parsed.error.c_str(), zx::UsageText());
    return kExitBadInput;
  }
  const zx::Options& options = parsed.options;
  if (options.help) {
    std::printf("%s", zx::UsageText());
    return zx::kExitOk;
  }
  eng::Log::SetEchoLevel(eng::LogLevel::Warning);
  zx::SessionSettings settings = SettingsFor(options);
  if (options.notifications) {
    // The listing reads the data folder and the clock, nothing else of the game.
    eng::Application::SetPersistentDataPath(settings.dataDir);
    eng::Application::SetClockStart(options.now);
    return zx::PrintNotifications(stdout);
  }

  // One game per data folder: a second one would write the first one's progress over.
  eng::DataFolderLock lock;
  std::string lockMessage;
  switch (lock.Acquire(settings.dataDir, lockMessage)) {
    case eng::DataFolderLock::Status::InUse:
      std::fprintf(stderr, "zephyrax: %s\n", lockMessage.c_str());
      return zx::kExitFolderInUse;
    case eng::DataFolderLock::Status::Failed:
      // Nobody can save there either; the preference store says what that means.
      std::fprintf(stderr, "zephyrax: %s; playing on without the lock\n", lockMessage.c_str());
      break;
    case eng::DataFolderLock::Status::Held:
      eng::durable::RemoveStaleTemporaries(settings.dataDir);
      break;
  }

  std::optional<zx::Script> script;
  if (options.script) {
    std::string error;
    script = zx::LoadScript(*options.script, error);
    if (!script) {
      std::fprintf(stderr, "zephyrax: %s\n", error.c_str());
      return kExitBadInput;
    }
    // A script that says how the game starts (a recording does) starts so, whatever the
    // command line says.
    zx::StartAsScripted(*script, settings);
  }
  // --record: the recorder watches the session and writes its script as the game goes.
  std::optional<zx::InputRecorder> recorder;
  std::ofstream recording;
  if (options.record) {
    recording.open(*options.record, std::ios::trunc);
    if (!recording) {
      std::fprintf(stderr, "zephyrax: --record: cannot write %s\n", options.record->c_str());
      return kExitBadInput;
    }
    // The clock is pinned (as --now does), so that the replay reads the same times.
    if (!settings.now) {
      settings.now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    }
    recorder.emplace();
    // Whole lines in one write, at once: what is in the file is a script to its last line.
    recorder->StreamTo([&recording](std::string_view lines) {
      recording.write(lines.data(), static_cast<std::streamsize>(lines.size()));
      recording.flush();
    });
    settings.watcher = &*recorder;
  }
  const int code = Play(options, settings, script ? &*script : nullptr);
  if (recorder) recorder->Finish();
  if (recorder && !recording.flush()) {
    std::fprintf(stderr, "zephyrax: --record: cannot write %s\n", options.record->c_str());
    return code == zx::kExitOk ? kExitBadInput : code;
  }
  return code;
}