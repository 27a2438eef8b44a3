/*
 * Hands the engine five start-up calls, covering the backend, crash reporting, remote
 * configuration and analytics. Registering does not run them; each waits in a lambda without
 * captures.
 */
#include "services/StartupHooks.h"

#include "engine/core/StartupHooks.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/CrashReportingInitializer.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Vantorel {

void RegisterStartupHooks() {
  eng::StartupHooks::Register([] { BackendInitializer::RuntimeInitialize(); });
  eng::StartupHooks::Register([] { CrashReportingInitializer::RuntimeInitialize(); });
  eng::StartupHooks::Register([] { RemoteConfig::RemoteConfigManager::RuntimeInitialize(); });
  // AnalyticsManager takes this path once, when its shared instance is first made.
  eng::StartupHooks::Register([] { Analytics::AnalyticsManager::SetupSaveFilePath(); });
  eng::StartupHooks::Register([] { Analytics::AnalyticsManager::SubscribeToApplicationEvents(); });
}

}  // namespace Vantorel
