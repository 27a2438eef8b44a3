#pragma once
// The one way into analytics. Each call goes, unchanged, to every registered logger
// (the general analytics logger first, then the attribution logger); then the event is
// counted in the combo tracker, and every combo that the counts now finish is itself
// logged as an event, once per installation. Main thread only; the manager re-enters
// itself when it reports a combo.

#include <memory>
#include <string>

#include "services/analytics/AggregatedAnalyticsLogger.h"
#include "services/analytics/EventComboTracker.h"
#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel {
class BackendInitializer;
namespace RemoteConfig {
class RemoteConfigManager;
}
}  // namespace Vantorel

namespace Vantorel::Analytics {

class AnalyticsManager : public IAnalyticsLogger {
 public:
  // The remote configuration key of the combo rules.
  static constexpr const char* EventComboRulesKey = "AnalyticsEventComboRules";

  // The shared instance, created on first use (with the count file path of that moment)
  // and never replaced.
  static AnalyticsManager& Instance();

  // The count file's path; empty until the start-up hook SetupSaveFilePath has run.
  static const std::string& EventComboSaveFilePath();
  // Start-up hook: the persistent data folder joined with the count file's name.
  static void SetupSaveFilePath();
  // Start-up hook: a pending write of the counts is made when the application pauses or
  // quits, as the progress is saved then (the next frame may never come).
  static void SubscribeToApplicationEvents();

  // A manager of its own (tests): counts in `saveFilePath` (empty: not saved), its
  // general analytics logger waiting on `backend`, its combo rules from `remoteConfig`.
  AnalyticsManager(std::string saveFilePath, BackendInitializer& backend,
                   RemoteConfig::RemoteConfigManager& remoteConfig);
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  // Fan-out, then count `name`.
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const OptionalParameters& parameters) override;
  // Fan-out, then count "iap".
  void LogInAppPurchase(const plat::Product& product, const OptionalParameters& parameters,
                        bool isRestore) override;
  // Fan-out, then the tracked LifetimeRevenue (when given), then count "ad_impression".
  void LogAdImpression(const AdImpressionData& data) override;
  // Fan-out only.
  void SetUserId(const std::string& userId) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // Replaces the combo rules (none: no combo is reported).
  void SetComboRules(std::optional<ComboRules> rules);

  // The fan-out; other code may register further loggers in it.
  AggregatedAnalyticsLogger& Loggers() { return loggers_; }
  // The counts and rules, read-only (the scenario runner's dump, tests).
  const EventComboTracker& ComboTracker() const { return _comboTracker; }

 private:
  static void FlushCounts();
  void TrackEventCombo(const std::string& name);
  void LogFinishedCombos();

  AggregatedAnalyticsLogger loggers_;
  EventComboTracker _comboTracker;
  // The rules action waits in the remote configuration's queue; it reaches the manager
  // through this, and finds it gone if a private manager was destroyed meanwhile.
  std::shared_ptr<AnalyticsManager*> self_ = std::make_shared<AnalyticsManager*>(this);
};

}  // namespace Vantorel::Analytics
