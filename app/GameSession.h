#pragma once
// One running game: the preference store on the data folder, the engine with the game's
// scenes, and the record of what happened (log lines, audio started) for dumps.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/PlayedSounds.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UtcTime.h"
#include "engine/prefs/Preferences.h"
#include "platform/ads/AdMediation.h"
#include "platform/review/StoreReview.h"
#include "services/analytics/GameAnalytics.h"

namespace zx {

struct SessionSettings;

// Sees what the player does to a session: how it starts (its settings and the saved progress
// it opened), each step just before it plays (with its input queued on the engine's Input)
// and each move to the background and back. A recording (app/Recorder.h) is one.
class SessionWatcher {
 public:
  virtual ~SessionWatcher() = default;
  // Before the game's first frame, once the preference store and the reminders' schedule
  // are open.
  virtual void Started(const SessionSettings& /*settings*/, const eng::Preferences& /*prefs*/) {}
  virtual void BeforeStep(eng::Engine& engine) = 0;
  virtual void InBackground(bool background) = 0;
};

struct SessionSettings {
  std::filesystem::path dataDir;
  std::uint64_t seed = 1;
  eng::Platform platform = eng::Platform::Desktop;
  std::optional<std::string> backendStatus;           // default: the backend is available
  std::optional<std::filesystem::path> remoteConfig;  // default: remote_config.json in dataDir
  std::optional<eng::WallTime> now;                   // the wall clock's start; default: real
  // The screen the UI is laid out on until the window or the page says otherwise
  // (pixels); default the engine's 1280 x 720.
  std::optional<glm::vec2> screenSize;
  // Starts this run's ad network (the test-ad network, as --ads tells it to behave); none:
  // the program has no ad network (the browser page).
  std::function<void()> startAdNetwork;
  plat::StoreReviewBehaviour storeReview = plat::StoreReviewBehaviour::Ok;  // the store's flow
  // Where the game's own analytics events go (services/analytics/GameAnalytics.h); none:
  // they are not logged (the browser page).
  Vantorel::Analytics::LoggerSource analytics;
  // A window or a browser page shows the game (headless: false). The phone's own cards that
  // only a screen shows (the store's review card) need it.
  bool onScreen = false;
  // Makes the sound device's back end (the window: OpenAL); none keeps the game silent.
  std::function<std::unique_ptr<eng::AudioBackend>()> audioBackend;
  // Opens the preference store (it logs what goes wrong): PreferencesIn(dataDir) for
  // prefs.json in the data folder; the browser keeps the store in the page's local storage.
  // Needed: so the browser's program carries no code for a store in a folder.
  std::function<void(eng::Preferences&)> openPreferences;
  // Where the notification schedule is kept; none: notifications.json in dataDir. The
  // browser keeps it in the page's local storage.
  std::function<std::unique_ptr<eng::PreferencesStorage>()> notificationStorage;
  // Sees every step and background change of the session (a recording: --record); none:
  // nobody. It must outlive the session.
  SessionWatcher* watcher = nullptr;
};

// The preference store in prefs.json in `folder`, for SessionSettings::openPreferences.
inline std::function<void(eng::Preferences&)> PreferencesIn(std::filesystem::path folder) {
  return [folder = std::move(folder)](eng::Preferences& prefs) { prefs.OpenFolder(folder); };
}

class GameSession {
 public:
  explicit GameSession(const SessionSettings& settings);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  eng::Engine& Engine() { return *engine_; }
  eng::Preferences& Prefs() { return prefs_; }
  const std::vector<eng::LogEntry>& LogLines() const { return log_.Entries(); }
  // The sounds started so far: the last ones by id, and how many in all.
  const PlayedSounds& AudioStarted() const { return audioStarted_; }

  // One frame of the game, unless the screen is taller than wide: the game is landscape, so
  // it then waits behind the turn card (content/ui/TurnCard.h), paused as in the background,
  // and takes up where it was once the screen turns back. True when the game stepped.
  bool Step();
  // Whether the game waits behind the turn card.
  bool Upright() const { return upright_; }
  // The application went to the background (a minimised window, a hidden page) or came
  // back: the game hears it as paused or resumed, as it does for the turn card.
  void SetInBackground(bool background);
  // Whether the game asked to quit.
  bool Quitting() const;
  // The application is being closed: quit events, last write of the progress.
  void Quit();

  // What the player is told while progress is not being saved ("Progress is not being
  // saved: <reason>"), drawn above the game; empty while saving works. The data folder's
  // files go by their names (the log has their paths).
  std::string Notice() const;
  // Whether progress made in this run is not stored (after Quit: for good).
  bool ProgressUnsaved() const { return prefs_.HasPendingChanges(); }

 private:
  eng::LogCapture log_{false};
  eng::Preferences prefs_;
  std::string dataFolder_;  // with its separator at the end
  std::unique_ptr<eng::Engine> engine_;
  PlayedSounds audioStarted_;
  eng::Ref<eng::SceneObject> turnCard_;
  bool upright_ = false;
  bool background_ = false;
  bool pausedSent_ = false;
  bool quitSent_ = false;
  SessionWatcher* watcher_;

  void TellPaused();
};

// The exit code of a run that ended well: 0, or 4 (with a line on stderr) when the progress
// made in it could not be stored.
int ProgressExitCode(const GameSession& session);

}  // namespace zx
