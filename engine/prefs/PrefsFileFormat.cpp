#include "engine/prefs/PrefsFileFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace eng::prefsfile {
namespace {

using Json = nlohmann::json;
using Int = std::int32_t;

std::optional<Int> AsInt32(const Json& value) {
  constexpr auto kMin = std::numeric_limits<Int>::min();
  constexpr auto kMax = std::numeric_limits<Int>::max();
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<Int>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<Int>(number);
  } else if (value.is_number_float()) {
    double number = value.get<double>();
    if (std::isfinite(number) && std::trunc(number) == number && number >= kMin && number <= kMax)
      return static_cast<Int>(number);
  }
  return std::nullopt;
}

}  // namespace

ParsedText Parse(std::string_view text) {
  ParsedText parsed;
  Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    parsed.problem = text.empty() ? "the file is empty" : "not valid JSON (damaged or truncated)";
    return parsed;
  }
  if (!root.is_object()) {
    parsed.problem = std::string("a JSON ") + root.type_name() + " instead of an object";
    return parsed;
  }
  parsed.isObject = true;
  for (const auto& [key, value] : root.items()) {
    if (value.is_string()) {
      parsed.values.emplace(key, value.get<std::string>());
    } else if (auto number = AsInt32(value)) {
      parsed.values.emplace(key, *number);
    } else {
      parsed.badKeys.push_back(key);
    }
  }
  if (!parsed.badKeys.empty()) {
    parsed.problem = "bad values (neither a text nor a 32-bit integer) under";
    for (const auto& key : parsed.badKeys) parsed.problem += " \"" + key + "\"";
  }
  return parsed;
}

std::string Format(const Values& values) {
  Json root = Json::object();
  for (const auto& [key, value] : values) {
    if (const auto* number = std::get_if<Int>(&value)) {
      root[key] = *number;
    } else {
      root[key] = std::get<std::string>(value);
    }
  }
  // Texts that are not UTF-8 (the game writes none) get U+FFFD for their bad bytes rather
  // than failing the write.
  return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace eng::prefsfile
