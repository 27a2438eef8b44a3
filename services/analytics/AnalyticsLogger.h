#pragma once
// The old static way into analytics, kept for code that still calls it.

#include "services/analytics/AnalyticsManager.h"

namespace Vantorel::Analytics {

class [[deprecated(
    "This class is obsolete, prefer accessing `AnalyticsManager.Instance` "
    "directly.")]] AnalyticsLogger {
 public:
  AnalyticsLogger() = delete;

  static void LogEvent(const std::string& name) { AnalyticsManager::Instance().LogEvent(name); }
  static void LogEvent(const std::string& name, const OptionalParameters& parameters) {
    AnalyticsManager::Instance().LogEvent(name, parameters);
  }
  static void LogInAppPurchase(const plat::Product& product, const OptionalParameters& parameters,
                               bool isRestore) {
    AnalyticsManager::Instance().LogInAppPurchase(product, parameters, isRestore);
  }
  static void LogAdImpression(const AdImpressionData& data) {
    AnalyticsManager::Instance().LogAdImpression(data);
  }
  // Straight to the loggers: user facts are not counted anyway.
  static void SetUserId(const std::string& userId) {
    AnalyticsManager::Instance().Loggers().SetUserId(userId);
  }
  static void SetUserProperty(const std::string& name, const std::string& value) {
    AnalyticsManager::Instance().Loggers().SetUserProperty(name, value);
  }
};

}  // namespace Vantorel::Analytics
