#include "services/analytics/AnalyticsManager.h"

#include "engine/core/Application.h"
#include "platform/app/ApplicationEvents.h"
#include "services/analytics/AttributionAnalyticsLogger.h"
#include "services/analytics/BackendAnalyticsLogger.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace Vantorel::Analytics {
namespace {

std::string& SaveFilePath() {
  static std::string path;
  return path;
}

// The shared instance once it exists (a flush must not create it).
AnalyticsManager*& Created() {
  static AnalyticsManager* instance = nullptr;
  return instance;
}

}  // namespace

AnalyticsManager& AnalyticsManager::Instance() {
  static AnalyticsManager instance(EventComboSaveFilePath(), BackendInitializer::Instance(),
                                   RemoteConfig::RemoteConfigManager::Instance());
  Created() = &instance;
  return instance;
}

const std::string& AnalyticsManager::EventComboSaveFilePath() { return SaveFilePath(); }

void AnalyticsManager::SetupSaveFilePath() {
  SaveFilePath() =
      (eng::Application::PersistentDataPath() / EventComboTracker::kSaveFileName).string();
}

void AnalyticsManager::SubscribeToApplicationEvents() {
  plat::ApplicationEvents::OnPaused([](bool paused) {
    if (paused) FlushCounts();
  });
  plat::ApplicationEvents::OnQuit(&FlushCounts);
}

void AnalyticsManager::FlushCounts() {
  if (AnalyticsManager* manager = Created()) manager->_comboTracker.FlushPendingSave();
}

AnalyticsManager::AnalyticsManager(std::string saveFilePath, BackendInitializer& backend,
                                   RemoteConfig::RemoteConfigManager& remoteConfig)
    : _comboTracker(std::move(saveFilePath)) {
  loggers_.RegisterLogger(std::make_shared<BackendAnalyticsLogger>(backend));
  loggers_.RegisterLogger(std::make_shared<AttributionAnalyticsLogger>());
  // The rules arrive once per launch, when the remote configuration is ready. Rules that
  // are not an object of objects of numbers raise here, which the remote configuration
  // logs as a failure of its InitializedCallback step; the rules then stay absent.
  remoteConfig.RunOnInitialized([self = std::weak_ptr<AnalyticsManager*>(self_), &remoteConfig] {
    const auto alive = self.lock();
    if (!alive) return;
    (*alive)->SetComboRules(
        remoteConfig.Get<std::optional<ComboRules>>(EventComboRulesKey, std::nullopt));
  });
}

void AnalyticsManager::LogEvent(const std::string& name) {
  loggers_.LogEvent(name);
  TrackEventCombo(name);
}

void AnalyticsManager::LogEvent(const std::string& name, const OptionalParameters& parameters) {
  loggers_.LogEvent(name, parameters);
  TrackEventCombo(name);
}

void AnalyticsManager::LogInAppPurchase(const plat::Product& product,
                                        const OptionalParameters& parameters, bool isRestore) {
  loggers_.LogInAppPurchase(product, parameters, isRestore);
  TrackEventCombo("iap");
}

void AnalyticsManager::LogAdImpression(const AdImpressionData& data) {
  loggers_.LogAdImpression(data);
  if (data.LifetimeRevenue) {
    _comboTracker.SetPropertyValue(TrackedProperty::LifetimeRevenue, *data.LifetimeRevenue);
  }
  TrackEventCombo("ad_impression");
}

void AnalyticsManager::SetUserId(const std::string& userId) { loggers_.SetUserId(userId); }

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
  loggers_.SetUserProperty(name, value);
}

void AnalyticsManager::SetComboRules(std::optional<ComboRules> rules) {
  _comboTracker.SetKnownCombos(std::move(rules));
}

void AnalyticsManager::TrackEventCombo(const std::string& name) {
  _comboTracker.IncrementCount(name);
  LogFinishedCombos();
}

void AnalyticsManager::LogFinishedCombos() {
  // Logging a combo counts it, which marks it reported; a combo that needs this one then
  // follows right after it, as a walk started again after each report would find them.
  _comboTracker.ReportFinishedCombos([this](const std::string& combo) { LogEvent(combo); });
}

}  // namespace Vantorel::Analytics
