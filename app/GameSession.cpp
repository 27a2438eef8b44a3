#include "app/GameSession.h"

#include "content/GameContent.h"
#include "engine/core/Application.h"
#include "engine/core/MainThread.h"
#include "platform/app/ApplicationEvents.h"
#include "platform/backend/CloudBackend.h"
#include "platform/backend/RemoteConfigService.h"
#include "services/StartupHooks.h"

namespace zx {

GameSession::GameSession(const SessionSettings& settings) {
  eng::Application::SetPlatform(settings.platform);
  eng::Application::SetPersistentDataPath(settings.dataDir);
  eng::Application::ClearQuitRequest();
  eng::Application::SetClockStart(settings.now);
  if (settings.openPreferences) {
    settings.openPreferences(prefs_);
  } else if (!prefs_.OpenFolder(settings.dataDir)) {
    eng::Log::Error("The data folder " + settings.dataDir.string() +
                    " cannot be used; progress stays in memory for this run");
  }
  eng::Preferences::SetCurrent(&prefs_);
  // The outside services, as this run is told to find them.
  plat::DependencyStatus status = plat::DependencyStatus::Available;
  if (settings.backendStatus) plat::ParseDependencyStatus(*settings.backendStatus, status);
  plat::CloudBackend::SetDependencyStatus(status);
  plat::RemoteConfigService::SetSourceFile(settings.remoteConfig);
  Vantorel::RegisterStartupHooks();

  engine_ = std::make_unique<eng::Engine>(settings.seed);
  if (settings.screenSize) engine_->GetInput().SetScreenSize(*settings.screenSize);
  if (settings.audioBackend) {
    engine_->SetAudio(std::make_unique<eng::AudioLibrary>(settings.audioBackend()));
  }
  engine_->OnLowMemory(&plat::ApplicationEvents::RaiseLowMemory);
  engine_->Audio().SetPlayListener(
      [this](std::string_view id) { audioStarted_.emplace_back(id); });
  content::InstallGame(*engine_);
  engine_->LoadScene(0);
}

GameSession::~GameSession() {
  Quit();
  engine_.reset();
  eng::MainThread::Clear();
  eng::StartupHooks::Reset();
  eng::Preferences::SetCurrent(nullptr);
}

void GameSession::Step() { engine_->Step(); }

bool GameSession::Quitting() const { return eng::Application::QuitRequested(); }

void GameSession::Quit() {
  if (quitSent_) return;
  quitSent_ = true;
  engine_->SendAppQuit();
  prefs_.Flush();
}

}  // namespace zx
