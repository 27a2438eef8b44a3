#pragma once
// The attribution analytics service, locally: every call appended as one JSON object per
// line to "attribution.jsonl" in the persistent data folder. Events carry their attributes
// as handed in (each with its kind), and, as a real attribution client does, the custom
// user id and the global properties set at that moment.
//
//   {"call":"event","name":"x","attributes":[...],"customUserId":"p-17","globalProperties":{...}}
//   {"call":"purchase","product":{...},"attributes":[...],"isRestore":false, ...}
//   {"call":"ad_revenue","platform":"...","currency":"USD","revenue":0.01,"placementName":...}
//   {"call":"set_custom_user_id","userId":"p-17"}     {"call":"clear_custom_user_id"}
//   {"call":"set_global_property","name":"n","value":"v"}
//   {"call":"remove_global_property","name":"n"}

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Value.h"
#include "platform/purchasing/Product.h"

namespace plat {

// One ad impression's revenue as the attribution service records it.
struct AdRevenue {
  std::string platform;
  std::string currency;
  double revenue = 0.0;
  std::optional<std::string> impressionId;
  std::optional<std::string> adType;
  std::optional<std::string> placementName;
  std::optional<std::string> networkName;
  std::optional<std::string> adUnitName;
  std::optional<std::string> adUnitId;
  std::optional<std::string> precision;
  bool operator==(const AdRevenue&) const = default;
};

class AttributionAnalytics {
 public:
  static constexpr const char* kFileName = "attribution.jsonl";

  static void LogEvent(std::string_view name);
  // Absent attributes are recorded as null.
  static void LogEvent(std::string_view name, const std::optional<ValueMap>& attributes);
  static void LogPurchase(const Product& product, const std::optional<ValueMap>& attributes,
                          bool isRestore);
  static void LogAdRevenue(const AdRevenue& revenue);
  static void SetCustomUserId(std::string_view userId);
  static void ClearCustomUserId();
  static void SetGlobalProperty(std::string_view name, std::string_view value);
  static void RemoveGlobalProperty(std::string_view name);

  static const std::optional<std::string>& CustomUserId();
  // In the order first set.
  static const std::vector<std::pair<std::string, std::string>>& GlobalProperties();

  // The lines written in this run, in order (the scenario runner's dump, tests).
  static const std::vector<std::string>& Lines();
  // Forgets the lines, the user id and the global properties.
  static void ResetForTests();
};

}  // namespace plat
