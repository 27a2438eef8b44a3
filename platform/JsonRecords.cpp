/*
 * Turns typed values into JSON by choosing a branch at compile time for the type a value holds.
 */
#include "platform/JsonRecords.h"

#include <cmath>

#include "platform/NumberText.h"

namespace plat {

nlohmann::ordered_json ValueToJson(const Value& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, OtherObject>) {
          return v.text;
        } else if constexpr (std::is_floating_point_v<T>) {
          // Widening a float is exact, so 0.1f is written as 0.10000000149011612.
          if (std::isfinite(v)) return static_cast<double>(v);
          // The library would write a non-finite number as null, losing which one it was.
          return FormatDouble(static_cast<double>(v));
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
          // 8-bit kinds would otherwise be taken for characters.
          if constexpr (std::is_signed_v<T>) return static_cast<std::int64_t>(v);
          else return static_cast<std::uint64_t>(v);
        } else {
          // Bool is kept out of the integer branch above, so it arrives here and is written as
          // true or false.
          return v;
        }
      },
      value.Get());
}

nlohmann::ordered_json ValueMapToJson(const ValueMap& map) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (const auto& [name, value] : map) {
    // The library reads a list of string-led pairs as an object.
    entries.push_back({{"name", name}, {"type", KindName(value)}, {"value", ValueToJson(value)}});
  }
  return entries;
}

}  // namespace plat
