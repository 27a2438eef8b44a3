/*
 * Translates the ad service's impression into the analytics record and passes it to the given
 * logger. It keeps no state, so the wrapper can call it with whichever logger is current.
 */
#include "services/ads/IAnalyticsLoggerAdMediationExtensions.h"

#include "platform/ads/AdMediation.h"

namespace Vantorel::Ads {

Analytics::AdImpressionData IAnalyticsLoggerAdMediationExtensions::ToAdImpressionData(
    const plat::AdImpression& impression) {
  Analytics::AdImpressionData data;
  data.AdPlatform = plat::AdMediation::kServiceName;
  data.AdNetwork = impression.adNetwork;
  // The names differ between the two records: the ad unit becomes the type, the auction id the
  // impression id, and the mediated instance supplies the ad unit's name and id.
  data.AdType = impression.adUnit;
  data.ImpressionId = impression.auctionId;
  data.Country = impression.country;
  data.AbGroup = impression.abGroup;
  data.SegmentName = impression.segmentName;
  data.Placement = impression.placement;
  data.AdUnitName = impression.instanceName;
  data.AdUnitId = impression.instanceId;
  data.Precision = impression.precision;
  data.Revenue = impression.revenue;
  data.LifetimeRevenue = impression.lifetimeRevenue;
  data.ConversionValue = impression.conversionValue;
  return data;
}

void IAnalyticsLoggerAdMediationExtensions::LogAdImpression(Analytics::IAnalyticsLogger& logger,
                                                            const plat::AdImpression& impression) {
  logger.LogAdImpression(ToAdImpressionData(impression));
}

}  // namespace Vantorel::Ads
