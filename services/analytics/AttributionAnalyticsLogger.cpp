/*
 * Maps the analytics interface onto the static calls of the attribution service, each made
 * directly on the caller's stack. The class keeps no state, so no call here depends on an earlier
 * one. Ad impressions are the only input that is converted, through ToAdRevenue; the two setters
 * instead choose between a set call and a clearing call, depending on whether the text is empty.
 */
#include "services/analytics/AttributionAnalyticsLogger.h"

namespace Vantorel::Analytics {

using plat::AttributionAnalytics;

void AttributionAnalyticsLogger::LogEvent(const std::string& name) {
  AttributionAnalytics::LogEvent(name);
}

void AttributionAnalyticsLogger::LogEvent(const std::string& name,
                                          const OptionalParameters& parameters) {
  AttributionAnalytics::LogEvent(name, parameters);
}

void AttributionAnalyticsLogger::LogInAppPurchase(const plat::Product& product,
                                                  const OptionalParameters& parameters,
                                                  bool isRestore) {
  AttributionAnalytics::LogPurchase(product, parameters, isRestore);
}

void AttributionAnalyticsLogger::LogAdImpression(const AdImpressionData& data) {
  AttributionAnalytics::LogAdRevenue(ToAdRevenue(data));
}

void AttributionAnalyticsLogger::SetUserId(const std::string& userId) {
  if (userId.empty()) {
    AttributionAnalytics::ClearCustomUserId();
  } else {
    AttributionAnalytics::SetCustomUserId(userId);
  }
}

void AttributionAnalyticsLogger::SetUserProperty(const std::string& name,
                                                 const std::string& value) {
  if (value.empty()) {
    AttributionAnalytics::RemoveGlobalProperty(name);
  } else {
    AttributionAnalytics::SetGlobalProperty(name, value);
  }
}

plat::AdRevenue AttributionAnalyticsLogger::ToAdRevenue(const AdImpressionData& data) {
  plat::AdRevenue revenue;
  // Copied even when empty, unlike the optional texts further down.
  revenue.platform = data.AdPlatform;
  // The record's text fields have no "absent" of their own: empty stands for it.
  revenue.currency = data.Currency.empty() ? "USD" : data.Currency;
  // An absent revenue and a revenue of 0 give the same record, and the report is sent in both
  // cases.
  revenue.revenue = data.Revenue.value_or(0.0);
  // Turns an empty text into an absent optional: an empty Placement leaves placementName without a
  // value, while "shop" is copied into it.
  auto given = [](const std::string& text) -> std::optional<std::string> {
    if (text.empty()) return std::nullopt;
    return text;
  };
  revenue.impressionId = given(data.ImpressionId);
  revenue.adType = given(data.AdType);
  revenue.placementName = given(data.Placement);
  revenue.networkName = given(data.AdNetwork);
  revenue.adUnitName = given(data.AdUnitName);
  revenue.adUnitId = given(data.AdUnitId);
  revenue.precision = given(data.Precision);
  return revenue;
}

}  // namespace Vantorel::Analytics
