/*
 * Turns analytics calls into JSON records. The event and user calls build an object and hand it to
 * Record, which appends it to the service file and keeps the same text in the in-memory list that
 * Lines returns. ResetForTests empties only that list; the file keeps its lines.
 */
#include "platform/backend/GeneralAnalytics.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/NumberText.h"
#include "platform/ServiceFiles.h"
#include "platform/StandInReset.h"

namespace plat {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string>& Written() {
  static std::vector<std::string> lines;
  return lines;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&GeneralAnalytics::ResetForTests};

void Record(const Json& record) {
  // Compact output escapes line breaks inside strings, so a record stays on one line. Bytes that
  // are not valid UTF-8 become the replacement character; the default handler would throw instead
  // and lose the record.
  std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace);
  AppendServiceLine(ServiceFilePath(GeneralAnalytics::kFileName), line);
  Written().push_back(std::move(line));
}

Json ParameterJson(const EventParameter& parameter) {
  Json entry = {{"name", parameter.name}};
  if (const auto* integer = std::get_if<std::int64_t>(&parameter.value)) {
    entry["type"] = "int64";
    entry["value"] = *integer;
  } else if (const auto* real = std::get_if<double>(&parameter.value)) {
    entry["type"] = "double";
    // The library writes infinity and NaN as null, which would lose the value. The type stays
    // "double" although the value is then a string.
    if (std::isfinite(*real)) {
      entry["value"] = *real;
    } else {
      entry["value"] = FormatDouble(*real);
    }
  } else {
    entry["type"] = "text";
    entry["value"] = std::get<std::string>(parameter.value);
  }
  return entry;
}

}  // namespace

void GeneralAnalytics::LogEvent(std::string_view name) {
  Record({{"call", "event"}, {"name", name}, {"parameters", Json::array()}});
}

void GeneralAnalytics::LogEvent(std::string_view name,
                                const std::vector<EventParameter>& parameters) {
  Json list = Json::array();
  for (const EventParameter& parameter : parameters) list.push_back(ParameterJson(parameter));
  Record({{"call", "event"}, {"name", name}, {"parameters", std::move(list)}});
}

void GeneralAnalytics::SetUserId(std::string_view userId) {
  Record({{"call", "set_user_id"}, {"userId", userId}});
}

void GeneralAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
  Record({{"call", "set_user_property"}, {"name", name}, {"value", value}});
}

const std::vector<std::string>& GeneralAnalytics::Lines() { return Written(); }
void GeneralAnalytics::ResetForTests() { Written().clear(); }

}  // namespace plat
