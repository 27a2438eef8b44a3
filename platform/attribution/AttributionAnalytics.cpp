/*
 * Turns each logging or setting call into one JSON object, appends it as a line to the service's
 * file and keeps the same line in memory for Lines(). Events, purchases and ad revenue pass
 * through AddContext before Record, so they carry the user id and global properties held in
 * State() at that moment; a later change does not alter lines already written. The calls that
 * change this context update State() first and are then recorded without it. The ordered JSON type
 * keeps fields in insertion order, so "call" comes first.
 */
#include "platform/attribution/AttributionAnalytics.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/JsonRecords.h"
#include "platform/NumberText.h"
#include "platform/ServiceFiles.h"
#include "platform/StandInReset.h"

namespace plat {
namespace {

using Json = nlohmann::ordered_json;

struct AttributionState {
  std::vector<std::string> lines;
  std::optional<std::string> customUserId;
  std::vector<std::pair<std::string, std::string>> globalProperties;
};

AttributionState& State() {
  static AttributionState state;
  return state;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&AttributionAnalytics::ResetForTests};

void Record(const Json& record) {
  // Indent -1 gives compact output, and line breaks inside strings are escaped, so a record stays
  // on one line. The replace handler puts U+FFFD in place of invalid UTF-8, where the default
  // handler would throw and lose the record.
  std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace);
  AppendServiceLine(ServiceFilePath(AttributionAnalytics::kFileName), line);
  State().lines.push_back(std::move(line));
}

// What a real client attaches to each event it sends.
void AddContext(Json& record) {
  const AttributionState& state = State();
  // An unset user id or an empty property list leaves its field out altogether instead of writing
  // null or {}.
  if (state.customUserId) record["customUserId"] = *state.customUserId;
  if (!state.globalProperties.empty()) {
    Json properties = Json::object();
    for (const auto& [name, value] : state.globalProperties) properties[name] = value;
    record["globalProperties"] = std::move(properties);
  }
}

// JSON has no infinity or NaN, and the library would write them as null. They are turned into text
// instead, so a reader must expect either a number or a string here.
Json Number(double value) {
  if (std::isfinite(value)) return value;
  return FormatDouble(value);
}

}  // namespace

void AttributionAnalytics::LogEvent(std::string_view name) {
  // This overload writes an empty array, while the one below writes null for absent attributes, so
  // the two cases stay distinct in the file.
  Json record = {{"call", "event"}, {"name", name}, {"attributes", Json::array()}};
  AddContext(record);
  Record(record);
}

void AttributionAnalytics::LogEvent(std::string_view name,
                                    const std::optional<ValueMap>& attributes) {
  Json record = {{"call", "event"},
                 {"name", name},
                 {"attributes", attributes ? ValueMapToJson(*attributes) : Json(nullptr)}};
  AddContext(record);
  Record(record);
}

void AttributionAnalytics::LogPurchase(const Product& product,
                                       const std::optional<ValueMap>& attributes, bool isRestore) {
  Json productJson = {{"id", product.id},
                      {"storeSpecificId", product.storeSpecificId},
                      {"transactionId", product.transactionId},
                      {"isoCurrencyCode", product.isoCurrencyCode}};
  // The price is null when the product has none; a price that is not finite becomes text through
  // Number.
  productJson["localizedPrice"] =
      product.localizedPrice ? Number(*product.localizedPrice) : Json(nullptr);
  Json record = {{"call", "purchase"},
                 {"product", std::move(productJson)},
                 {"attributes", attributes ? ValueMapToJson(*attributes) : Json(nullptr)},
                 {"isRestore", isRestore}};
  AddContext(record);
  Record(record);
}

void AttributionAnalytics::LogAdRevenue(const AdRevenue& revenue) {
  Json record = {{"call", "ad_revenue"},
                 {"platform", revenue.platform},
                 {"currency", revenue.currency},
                 {"revenue", Number(revenue.revenue)}};
  // Pairs each JSON field name with a pointer to its optional, so no strings are copied. A new
  // optional field of AdRevenue needs a row here to reach the file.
  const std::pair<const char*, const std::optional<std::string>*> optionalFields[] = {
      {"impressionId", &revenue.impressionId},   {"adType", &revenue.adType},
      {"placementName", &revenue.placementName}, {"networkName", &revenue.networkName},
      {"adUnitName", &revenue.adUnitName},       {"adUnitId", &revenue.adUnitId},
      {"precision", &revenue.precision},
  };
  for (const auto& [field, value] : optionalFields) {
    // The first * reaches the optional, the second its text. Unset fields are omitted, but one set
    // to an empty string is still written.
    if (*value) record[field] = **value;
  }
  AddContext(record);
  Record(record);
}

void AttributionAnalytics::SetCustomUserId(std::string_view userId) {
  State().customUserId = std::string(userId);
  Record({{"call", "set_custom_user_id"}, {"userId", userId}});
}

void AttributionAnalytics::ClearCustomUserId() {
  State().customUserId.reset();
  Record({{"call", "clear_custom_user_id"}});
}

void AttributionAnalytics::SetGlobalProperty(std::string_view name, std::string_view value) {
  auto& properties = State().globalProperties;
  // Replacing in place keeps the order of first setting: a=1, b=2, a=3 leaves a=3, b=2. A property
  // that was removed and set again goes to the end.
  auto it = std::find_if(properties.begin(), properties.end(),
                         [&](const auto& p) { return p.first == name; });
  if (it != properties.end()) {
    it->second = std::string(value);
  } else {
    properties.emplace_back(std::string(name), std::string(value));
  }
  Record({{"call", "set_global_property"}, {"name", name}, {"value", value}});
}

void AttributionAnalytics::RemoveGlobalProperty(std::string_view name) {
  auto& properties = State().globalProperties;
  // An unknown name erases nothing, yet the call is still recorded.
  properties.erase(std::remove_if(properties.begin(), properties.end(),
                                  [&](const auto& p) { return p.first == name; }),
                   properties.end());
  Record({{"call", "remove_global_property"}, {"name", name}});
}

const std::optional<std::string>& AttributionAnalytics::CustomUserId() {
  return State().customUserId;
}
const std::vector<std::pair<std::string, std::string>>& AttributionAnalytics::GlobalProperties() {
  return State().globalProperties;
}
// Refers to the live list, not a snapshot: later calls add to it and ResetForTests empties it.
const std::vector<std::string>& AttributionAnalytics::Lines() { return State().lines; }
void AttributionAnalytics::ResetForTests() { State() = AttributionState{}; }

}  // namespace plat
