#pragma once
// The cloud backend's general analytics service, locally: every call appended as one JSON
// object per line to "analytics.jsonl" in the persistent data folder.
//
//   {"call":"event","name":"level_up","parameters":[{"name":"count","type":"int64","value":3}]}
//   {"call":"set_user_id","userId":"p-17"}
//   {"call":"set_user_property","name":"skill","value":"high"}
//
// A parameter is a 64-bit integer, a double or a text, written with its type; a double
// that has no JSON number (infinite, NaN) is written as its text.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

struct EventParameter {
  std::string name;
  std::variant<std::int64_t, double, std::string> value;
  bool operator==(const EventParameter&) const = default;
};

class GeneralAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // The service's predefined ad impression event and its parameters.
  static constexpr const char* kEventAdImpression = "ad_impression";
  static constexpr const char* kParameterAdPlatform = "ad_platform";
  static constexpr const char* kParameterCurrency = "currency";
  static constexpr const char* kParameterValue = "value";
  static constexpr const char* kParameterAdFormat = "ad_format";
  static constexpr const char* kParameterAdSource = "ad_source";
  static constexpr const char* kParameterAdUnitName = "ad_unit_name";

  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters);
  static void SetUserId(std::string_view userId);
  static void SetUserProperty(std::string_view name, std::string_view value);

  // The lines written in this run, in order (the scenario runner's dump, tests).
  static const std::vector<std::string>& Lines();
  static void ResetForTests();
};

}  // namespace plat
