/*
 * Presents a list of loggers as a single logger. Each logging or user call is wrapped in a lambda
 * and passed to ForEach, which walks the list in order, so the overloads differ only in what they
 * forward.
 */
#include "services/analytics/AggregatedAnalyticsLogger.h"

#include <algorithm>

namespace Vantorel::Analytics {

// The list is taken as it comes, without the null and duplicate checks of RegisterLogger; ForEach
// skips empty entries.
AggregatedAnalyticsLogger::AggregatedAnalyticsLogger(std::vector<LoggerPtr> loggers)
    : _loggers(std::move(loggers)) {}

void AggregatedAnalyticsLogger::RegisterLogger(LoggerPtr logger) {
  // Pointers are compared, not contents, so two separate loggers of the same class can both be
  // registered.
  if (!logger || std::find(_loggers.begin(), _loggers.end(), logger) != _loggers.end()) return;
  _loggers.push_back(std::move(logger));
}

bool AggregatedAnalyticsLogger::UnregisterLogger(const LoggerPtr& logger) {
  auto it = std::find(_loggers.begin(), _loggers.end(), logger);
  if (it == _loggers.end()) return false;
  // Erasing from the vector keeps the remaining loggers in their order.
  _loggers.erase(it);
  return true;
}

template <class Call>
void AggregatedAnalyticsLogger::ForEach(const Call& call) {
  // By index and with a copy of each pointer, so that a misbehaving logger that changes
  // the list cannot leave a dangling reference behind.
  for (std::size_t i = 0; i < _loggers.size(); ++i) {
    // The copy shares ownership, so the logger lives until its call returns even if it is
    // unregistered meanwhile.
    const LoggerPtr logger = _loggers[i];
    if (logger) call(*logger);
  }
}

void AggregatedAnalyticsLogger::LogEvent(const std::string& name) {
  ForEach([&](IAnalyticsLogger& logger) { logger.LogEvent(name); });
}

void AggregatedAnalyticsLogger::LogEvent(const std::string& name,
                                         const OptionalParameters& parameters) {
  ForEach([&](IAnalyticsLogger& logger) { logger.LogEvent(name, parameters); });
}

void AggregatedAnalyticsLogger::LogInAppPurchase(const plat::Product& product,
                                                 const OptionalParameters& parameters,
                                                 bool isRestore) {
  // The arguments are captured by reference, which holds because ForEach finishes before this
  // method returns.
  ForEach(
      [&](IAnalyticsLogger& logger) { logger.LogInAppPurchase(product, parameters, isRestore); });
}

void AggregatedAnalyticsLogger::LogAdImpression(const AdImpressionData& data) {
  ForEach([&](IAnalyticsLogger& logger) { logger.LogAdImpression(data); });
}

void AggregatedAnalyticsLogger::SetUserId(const std::string& userId) {
  ForEach([&](IAnalyticsLogger& logger) { logger.SetUserId(userId); });
}

void AggregatedAnalyticsLogger::SetUserProperty(const std::string& name, const std::string& value) {
  ForEach([&](IAnalyticsLogger& logger) { logger.SetUserProperty(name, value); });
}

}  // namespace Vantorel::Analytics
