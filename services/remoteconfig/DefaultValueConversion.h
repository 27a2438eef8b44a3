#pragma once
// How a local default (DefaultValues) of one kind answers a getter of another: numbers
// convert with a range check (floats rounded to the nearest integer, halves to even),
// texts and objects are read with the same rules as a remote value's views, nothing gives
// false, 0 or the empty text. Errors name the key.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Value.h"

namespace Vantorel::RemoteConfig {

bool DefaultToBool(std::string_view key, const plat::Value& value);
std::int32_t DefaultToInt(std::string_view key, const plat::Value& value);
std::int64_t DefaultToLong(std::string_view key, const plat::Value& value);
double DefaultToDouble(std::string_view key, const plat::Value& value);

}  // namespace Vantorel::RemoteConfig
