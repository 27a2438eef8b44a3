#pragma once
// One ad impression, as the ad wrapper fills it in; the fields in this order.

#include <cstdint>
#include <optional>
#include <string>

namespace Vantorel::Analytics {

struct AdImpressionData {
  std::string AdPlatform;  // the ad platform that served the impression
  std::string AdNetwork;   // the ad network the ad came from
  std::string AdType;      // the ad format
  std::string ImpressionId;
  std::string Country;
  std::string AbGroup;  // A/B test group
  std::string SegmentName;
  std::string Placement;
  std::string AdUnitName;
  std::string AdUnitId;
  std::string Precision;                  // how exact the revenue figure is
  std::string Currency = "USD";           // currency of Revenue
  std::optional<double> Revenue;          // revenue of this impression
  std::optional<double> LifetimeRevenue;  // the user's ad revenue so far
  std::optional<std::int32_t> ConversionValue;

  bool operator==(const AdImpressionData&) const = default;
};

}  // namespace Vantorel::Analytics
