#pragma once
// How the stand-ins write values into their JSON-lines records: every value with the kind
// it was handed in as, so that a reader sees exactly what a real service would receive.

#include <nlohmann/json.hpp>

#include "platform/Value.h"

namespace plat {

// A number for the numeric kinds (a non-finite float as its text, "NaN" or "Infinity",
// which JSON has no number for), the text for texts and objects, null for nothing.
nlohmann::ordered_json ValueToJson(const Value& value);
// [{"name": ..., "type": <KindName>, "value": ...}, ...] in the map's order.
nlohmann::ordered_json ValueMapToJson(const ValueMap& map);

}  // namespace plat
