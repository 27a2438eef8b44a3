/*
 * Keeps one program-wide logger source, which the setter replaces and the getter calls afresh on
 * each request, caching no logger.
 */
#include "services/analytics/GameAnalytics.h"

#include <utility>

namespace Vantorel::Analytics {
namespace {

LoggerSource& Source() {
  static LoggerSource source;
  return source;
}

}  // namespace

void SetGameAnalytics(LoggerSource source) { Source() = std::move(source); }

IAnalyticsLogger* GameAnalytics() { return Source() ? &Source()() : nullptr; }

}  // namespace Vantorel::Analytics
