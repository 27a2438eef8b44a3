#pragma once
// The logger of the attribution analytics service: calls it at once, without waiting for
// the cloud backend.

#include "platform/attribution/AttributionAnalytics.h"
#include "services/analytics/IAnalyticsLogger.h"

namespace Vantorel::Analytics {

class AttributionAnalyticsLogger : public IAnalyticsLogger {
 public:
  void LogEvent(const std::string& name) override;
  // The parameters become the event's attributes, unchanged.
  void LogEvent(const std::string& name, const OptionalParameters& parameters) override;
  void LogInAppPurchase(const plat::Product& product, const OptionalParameters& parameters,
                        bool isRestore) override;
  // The service's ad revenue report; see ToAdRevenue.
  void LogAdImpression(const AdImpressionData& data) override;
  // Empty: clears the custom user id.
  void SetUserId(const std::string& userId) override;
  // Empty value: removes the global property.
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // Platform, currency ("USD" when empty) and revenue (0 when absent), then the texts
  // that are given. Country, A/B group, segment, lifetime revenue and conversion value
  // are not this service's business.
  static plat::AdRevenue ToAdRevenue(const AdImpressionData& data);
};

}  // namespace Vantorel::Analytics
