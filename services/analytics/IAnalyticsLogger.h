#pragma once
// What every analytics logger does; the manager and the fan-out are loggers too.

#include <optional>
#include <string>

#include "platform/Value.h"
#include "platform/purchasing/Product.h"
#include "services/analytics/AdImpressionData.h"

namespace Vantorel::Analytics {

// An event's parameters: names to values of any kind, in the order first set. Absent
// (std::nullopt) is not the same as empty: each logger says what it does with absent.
using Parameters = plat::ValueMap;
using OptionalParameters = std::optional<Parameters>;

class IAnalyticsLogger {
 public:
  virtual ~IAnalyticsLogger() = default;

  // An event without parameters.
  virtual void LogEvent(const std::string& name) = 0;
  // An event with parameters.
  virtual void LogEvent(const std::string& name, const OptionalParameters& parameters) = 0;
  // A completed purchase; `isRestore` tells that it was restored rather than bought.
  virtual void LogInAppPurchase(const plat::Product& product, const OptionalParameters& parameters,
                                bool isRestore) = 0;
  // One ad impression.
  virtual void LogAdImpression(const AdImpressionData& data) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace Vantorel::Analytics
