#pragma once
// An ad impression as the ad mediation service reports it, turned into the analytics
// record and logged.

#include "platform/ads/AdRecords.h"
#include "services/analytics/AdImpressionData.h"
#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel::Ads {

struct IAnalyticsLoggerAdMediationExtensions {
  // The impression field by field (AdPlatform is the service's name; Currency keeps its
  // default); the encrypted price and the raw data are not used.
  static Analytics::AdImpressionData ToAdImpressionData(const plat::AdImpression& impression);
  // Logs ToAdImpressionData(impression) with `logger`'s LogAdImpression.
  static void LogAdImpression(Analytics::IAnalyticsLogger& logger,
                              const plat::AdImpression& impression);
};

}  // namespace Vantorel::Ads
