/*
 * Packs names and values into a Parameters map, so the logger gets present parameters, not absent
 * ones.
 */
#include "services/analytics/IAnalyticsLoggerExtensions.h"

#include <stdexcept>

namespace Vantorel::Analytics {

void IAnalyticsLoggerExtensions::LogEvent(IAnalyticsLogger& logger, const std::string& eventName,
                                          const std::string& parameter, const plat::Value& value) {
  Parameters parameters;
  parameters.Set(parameter, value);
  logger.LogEvent(eventName, parameters);
}

void IAnalyticsLoggerExtensions::LogEvent(IAnalyticsLogger& logger, const std::string& eventName,
                                          const std::string& parameter1, const plat::Value& value1,
                                          const std::vector<plat::Value>& otherParameters) {
  // Tested before the map is built; three entries throw, while an empty list passes and sends
  // parameter1 alone.
  if (otherParameters.size() % 2 != 0) throw std::logic_error("Expected an even parameter count");
  Parameters parameters;
  parameters.Set(parameter1, value1);
  for (std::size_t i = 0; i + 1 < otherParameters.size(); i += 2) {
    // Four entries take two passes, i = 0 and i = 2; a name equal to parameter1 replaces value1.
    parameters.Set(plat::TextForm(otherParameters[i]), otherParameters[i + 1]);
  }
  logger.LogEvent(eventName, parameters);
}

}  // namespace Vantorel::Analytics
