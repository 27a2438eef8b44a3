#pragma once
// A logger that writes readable lines to the debug log, in development builds only: in a
// release build none of its operations writes anything. Nothing registers it; add it with
// AnalyticsManager::Instance().Loggers().RegisterLogger(...) to watch what is sent.

#include <string_view>

#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel::Analytics {

class DebugAnalyticsLogger : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string& name) override;
  // "Event 'name' {\n  key = value,\n ...}"
  void LogEvent(const std::string& name, const OptionalParameters& parameters) override;
  void LogInAppPurchase(const plat::Product& product, const OptionalParameters& parameters,
                        bool isRestore) override;
  // "AdImpression {\n  AdPlatform = ...,\n ...}" with every field in declaration order.
  void LogAdImpression(const AdImpressionData& data) override;
  void SetUserId(const std::string& userId) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // "[DebugAnalyticsLogger] " + message at information level; development builds only.
  static void Log(std::string_view message);
};

}  // namespace Vantorel::Analytics
