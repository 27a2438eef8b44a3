#pragma once
// The settings that `zephyrax --headless` plays with, for tests that run the headless game in
// their own process and compare it with the program's: the game's analytics, the test-ad
// network filling, the wall clock from `now`.

#include <cstdint>
#include <filesystem>

#include "app/GameSession.h"
#include "engine/core/UtcTime.h"
#include "platform/ads/AdMediation.h"
#include "services/analytics/AnalyticsManager.h"

namespace zxtest {

inline zx::SessionSettings ProgramSettings(const std::filesystem::path& dataDir, std::uint64_t seed,
                                           const char* now) {
  zx::SessionSettings settings;
  settings.dataDir = dataDir;
  settings.openPreferences = zx::PreferencesIn(dataDir);
  settings.seed = seed;
  settings.now = eng::ParseUtcTime(now);
  settings.startAdNetwork = [] { plat::AdMediation::StartLaunch(plat::AdBehaviour::Fill); };
  settings.analytics = []() -> Vantorel::Analytics::IAnalyticsLogger& {
    return Vantorel::Analytics::AnalyticsManager::Instance();
  };
  return settings;
}

}  // namespace zxtest
