#pragma once
// The records the ad mediation service hands its listener.

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// A rewarded ad's placement and the reward it pays.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  std::int32_t rewardAmount = 0;
  bool operator==(const AdPlacement&) const = default;
};

// Why an ad could not be loaded or shown.
struct AdError {
  std::int32_t code = 0;
  std::string description;
  bool operator==(const AdError&) const = default;
};

// One ad impression as the network reports it, with what it earned.
struct AdImpression {
  std::string auctionId;
  std::string adUnit;  // the ad format: "interstitial", "rewarded_video"
  std::string country;
  std::string abGroup;
  std::string segmentName;
  std::string placement;
  std::string adNetwork;
  std::string instanceName;
  std::string instanceId;
  std::string precision;                  // how exact the revenue is
  std::optional<double> revenue;          // of this impression, in US dollars
  std::optional<double> lifetimeRevenue;  // of this player so far
  std::optional<std::int32_t> conversionValue;
  std::string encryptedCpm;
  std::string allData;  // the whole record as the network's JSON text
  bool operator==(const AdImpression&) const = default;
};

}  // namespace plat
