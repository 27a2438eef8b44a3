#pragma once
// Shorthands for events with a few parameters, on any logger.

#include <string>
#include <vector>

#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel::Analytics {

struct IAnalyticsLoggerExtensions {
  // LogEvent(eventName, {parameter: value}).
  static void LogEvent(IAnalyticsLogger& logger, const std::string& eventName,
                       const std::string& parameter, const plat::Value& value);
  // `otherParameters` alternates names and values; the names are taken in their text
  // form, a later equal name replacing the earlier value. An odd count is a
  // std::logic_error "Expected an even parameter count", and nothing is sent.
  static void LogEvent(IAnalyticsLogger& logger, const std::string& eventName,
                       const std::string& parameter1, const plat::Value& value1,
                       const std::vector<plat::Value>& otherParameters);
};

}  // namespace Vantorel::Analytics
