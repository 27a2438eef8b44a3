#pragma once
// The fan-out: hands each call to every registered logger, in registration order, with no
// error guard of its own; a logger that raises keeps the ones after it from the call.
// A logger must not change the registrations from inside a fan-out.

#include <initializer_list>
#include <memory>
#include <vector>

#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel::Analytics {

class AggregatedAnalyticsLogger : public IAnalyticsLogger {
 public:
  using LoggerPtr = std::shared_ptr<IAnalyticsLogger>;

  AggregatedAnalyticsLogger() = default;
  explicit AggregatedAnalyticsLogger(std::vector<LoggerPtr> loggers);

  // Appends `logger` unless that same object is registered already (or it is none).
  void RegisterLogger(LoggerPtr logger);
  // Whether it was registered.
  bool UnregisterLogger(const LoggerPtr& logger);
  const std::vector<LoggerPtr>& RegisteredLoggers() const { return _loggers; }

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const OptionalParameters& parameters) override;
  void LogInAppPurchase(const plat::Product& product, const OptionalParameters& parameters,
                        bool isRestore) override;
  void LogAdImpression(const AdImpressionData& data) override;
  void SetUserId(const std::string& userId) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

 private:
  template <class Call>
  void ForEach(const Call& call);

  std::vector<LoggerPtr> _loggers;
};

}  // namespace Vantorel::Analytics
