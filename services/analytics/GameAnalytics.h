#pragma once
// Where the game's own analytics events go (the review prompt's events, the ads'
// impressions): the logger the program names when a game starts. A program that names none
// logs none of them: the browser page keeps no analytics (its services' records would live
// in the page's memory only), and so it carries none of the analytics code either.

#include <functional>

#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel::Analytics {

using LoggerSource = std::function<IAnalyticsLogger&()>;

// The source of the logger from now on (empty: none).
void SetGameAnalytics(LoggerSource source);
// The program's logger, or null when it named none.
IAnalyticsLogger* GameAnalytics();

}  // namespace Vantorel::Analytics
