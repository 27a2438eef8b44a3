#include "services/analytics/CountFile.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/ValueErrors.h"

namespace Vantorel::Analytics {

std::optional<EventCountMap> ReadCountFile(std::string_view text, const std::string& fileName) {
  nlohmann::ordered_json json;
  try {
    json = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw plat::FormatError("the count file '" + fileName + "' is not valid JSON: " + e.what());
  }
  if (json.is_null()) return std::nullopt;
  if (!json.is_object()) {
    throw plat::FormatError("the count file '" + fileName + "' holds " + json.type_name() +
                            ", not an object of names to numbers");
  }
  EventCountMap counts;
  for (const auto& [name, value] : json.items()) {
    if (!value.is_number()) {
      throw plat::FormatError("the count file '" + fileName + "' holds " + value.type_name() +
                              " under '" + name + "', not a number");
    }
    counts.Set(name, value.get<double>());
  }
  return counts;
}

std::string WriteCountFile(const EventCountMap& counts, std::vector<std::string>* skipped) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [name, value] : counts) {
    if (std::isfinite(value)) {
      json[name] = value;
    } else if (skipped) {
      skipped->push_back(name);
    }
  }
  // The dump of a double is locale-independent and reads back as the same double.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Vantorel::Analytics
