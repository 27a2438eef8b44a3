#include "app/GameSession.h"

#include <cstdio>
#include <stdexcept>

#include "app/ExitCodes.h"
#include "content/GameContent.h"
#include "content/ui/TurnCard.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StartupHooks.h"
#include "engine/ui/UiSystem.h"
#include "game/run/PlayagainController.h"
#include "platform/StandInReset.h"
#include "platform/ads/AdMediation.h"
#include "platform/app/ApplicationEvents.h"
#include "platform/backend/CloudBackend.h"
#include "platform/backend/RemoteConfigService.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/overlay/ServiceOverlay.h"
#include "platform/review/StoreReview.h"
#include "services/StartupHooks.h"
#include "services/engagement/ReviewPopup.h"

namespace zx {

GameSession::GameSession(const SessionSettings& settings)
    : dataFolder_((settings.dataDir / "").string()), watcher_(settings.watcher) {
  eng::Application::SetPlatform(settings.platform);
  eng::Application::SetPersistentDataPath(settings.dataDir);
  eng::Application::ClearQuitRequest();
  eng::Application::SetClockStart(settings.now);
  if (!settings.openPreferences) {
    throw std::invalid_argument("a game session needs to be told where its preferences are");
  }
  settings.openPreferences(prefs_);
  PlayagainController::ForgetFlagOfAnEarlierRun(prefs_);
  eng::Preferences::SetCurrent(&prefs_);
  // The outside services, as this run is told to find them.
  plat::DependencyStatus status = plat::DependencyStatus::Available;
  if (settings.backendStatus) plat::ParseDependencyStatus(*settings.backendStatus, status);
  plat::CloudBackend::SetDependencyStatus(status);
  plat::RemoteConfigService::SetSourceFile(settings.remoteConfig);
  plat::LocalNotificationService::Open(
      settings.notificationStorage ? settings.notificationStorage() : nullptr);
  if (watcher_) watcher_->Started(settings, prefs_);
  plat::InstallAdNetwork(nullptr);
  if (settings.startAdNetwork) settings.startAdNetwork();
  plat::StoreReview::StartLaunch(settings.storeReview);
  Vantorel::Analytics::SetGameAnalytics(settings.analytics);
  // A new program run: the review popup has not been shown in it.
  Vantorel::InAppReview::ReviewPopup::ShownReviewPopupThisSession = false;
  Vantorel::RegisterStartupHooks();

  engine_ = std::make_unique<eng::Engine>(settings.seed, &prefs_);
  if (settings.screenSize) engine_->GetInput().SetScreenSize(*settings.screenSize);
  // What the phone's services show over the game is built in this engine.
  plat::ServiceOverlay::Attach(engine_.get(), settings.onScreen);
  if (settings.audioBackend) {
    engine_->SetAudio(std::make_unique<eng::AudioLibrary>(settings.audioBackend()));
  }
  engine_->OnLowMemory(&plat::ApplicationEvents::RaiseLowMemory);
  engine_->OnAppPaused(&plat::ApplicationEvents::RaisePaused);
  engine_->OnAppQuit(&plat::ApplicationEvents::RaiseQuit);
  engine_->Audio().SetPlayListener(
      [this](std::string_view id) { audioStarted_.Add(id); });
  content::InstallGame(*engine_);
  turnCard_ = &content::BuildTurnCard(*engine_);
  engine_->LoadScene(0);
}

GameSession::~GameSession() {
  Quit();
  plat::ServiceOverlay::Attach(nullptr, false);  // no layer is built in an engine going away
  engine_.reset();
  // The next session in this process finds the stand-ins as a new program does, and no task
  // of this one waiting.
  plat::ResetStandIns();
  eng::StartupHooks::Reset();
  Vantorel::Analytics::SetGameAnalytics({});
  eng::Preferences::SetCurrent(nullptr);
}

bool GameSession::Step() {
  if (watcher_) watcher_->BeforeStep(*engine_);
  eng::Input& input = engine_->GetInput();
  const glm::vec2 screen = input.ScreenSize();
  const bool upright = screen.y > screen.x;
  if (upright != upright_) {
    if (upright) {
      // Turned away under the player's fingers: what they hold is let go in one last frame.
      eng::UiSystem::Of(*engine_).CancelPointers();
      input.ReleaseKeys();
      engine_->Step();
    }
    upright_ = upright;
    if (eng::SceneObject* card = turnCard_.Get()) card->SetActive(upright);
    // The frame rate of a game standing still would only show its last frame's.
    if (upright) eng::UiSystem::Of(*engine_).Overlay().Clear();
    TellPaused();
    if (upright) return true;
  }
  if (upright_) {
    input.DropQueued();  // nothing pressed on the card reaches the game afterwards
    return false;
  }
  engine_->Step();
  return true;
}

void GameSession::SetInBackground(bool background) {
  if (watcher_) watcher_->InBackground(background);
  background_ = background;
  TellPaused();
}

void GameSession::TellPaused() {
  const bool paused = background_ || upright_;
  if (paused == pausedSent_) return;
  pausedSent_ = paused;
  engine_->SendAppPaused(paused);
}

bool GameSession::Quitting() const { return eng::Application::QuitRequested(); }

std::string GameSession::Notice() const {
  std::string problem = prefs_.SaveProblem();
  if (problem.empty()) return problem;
  for (std::size_t at = problem.find(dataFolder_); at != std::string::npos;
       at = problem.find(dataFolder_, at)) {
    problem.erase(at, dataFolder_.size());
  }
  return "Progress is not being saved: " + problem;
}

void GameSession::Quit() {
  if (quitSent_) return;
  quitSent_ = true;
  engine_->SendAppQuit();
  prefs_.Flush();
}

int ProgressExitCode(const GameSession& session) {
  if (!session.ProgressUnsaved()) return kExitOk;
  std::fprintf(stderr, "zephyrax: %s; the progress made in this run is lost\n",
               session.Notice().c_str());
  return kExitProgressNotSaved;
}

}  // namespace zx
