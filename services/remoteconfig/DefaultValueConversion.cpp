/*
 * Converts a default value, whatever type it holds, to a bool, an integer or a double by visiting
 * its variant. An empty value gives false or zero, text and other objects are read through
 * plat::ConfigValue, and numbers are converted directly. Both integer widths share ToInteger,
 * which throws an OverflowError through OutOfRange rather than cut a value down.
 */
#include "services/remoteconfig/DefaultValueConversion.h"

#include <cmath>
#include <limits>

#include "platform/ValueErrors.h"
#include "platform/backend/ConfigValue.h"

namespace Vantorel::RemoteConfig {
namespace {

// Joins lambdas into one callable for std::visit. A lambda naming the exact type wins over the
// `auto` one, which therefore receives just the numbers.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

[[noreturn]] void OutOfRange(std::string_view key, const plat::Value& value, const char* kind) {
  throw plat::OverflowError("default value '" + std::string(key) + "' (" + plat::TextForm(value) +
                            ") does not fit " + kind);
}

template <class Target>
Target ToInteger(std::string_view key, const plat::Value& value, const char* kind) {
  using Limits = std::numeric_limits<Target>;
  return std::visit(
      Overloaded{
          [](std::monostate) -> Target { return 0; },
          [](bool b) -> Target { return b ? 1 : 0; },
          [&](const std::string& text) -> Target {
            // Read at 64 bits first, then held against the target's limits: 3,000,000,000 is
            // refused for a 32-bit integer, whose maximum is 2,147,483,647, and kept for a 64-bit
            // one.
            const std::int64_t wide = plat::ConfigValue(std::string(key), text).LongValue();
            if (wide < Limits::min() || wide > Limits::max()) OutOfRange(key, value, kind);
            return static_cast<Target>(wide);
          },
          [&](const plat::OtherObject& object) -> Target {
            const std::int64_t wide = plat::ConfigValue(std::string(key), object.text).LongValue();
            if (wide < Limits::min() || wide > Limits::max()) OutOfRange(key, value, kind);
            return static_cast<Target>(wide);
          },
          [&](auto number) -> Target {
            using N = decltype(number);
            if constexpr (std::is_floating_point_v<N>) {
              // Rounded before the range check, under the default rounding mode with halves going
              // to the even neighbour: 2.5 gives 2 and 3.5 gives 4. For 32 bits, 2147483647.4 thus
              // still fits, while 2147483647.5 rounds up to 2147483648 and is refused.
              const double rounded = std::nearbyint(static_cast<double>(number));
              // The bounds as doubles: min is exact, and so is -min = max + 1, the first
              // value beyond. NaN fails both comparisons.
              const double low = static_cast<double>(Limits::min());
              if (!(rounded >= low && rounded < -low)) {
                OutOfRange(key, value, kind);
              }
              return static_cast<Target>(rounded);
            } else if constexpr (std::is_signed_v<N>) {
              if (number < Limits::min() || number > Limits::max()) OutOfRange(key, value, kind);
              return static_cast<Target>(number);
            } else {
              // An unsigned number can only be too large. The limit is made unsigned as well, so
              // the comparison mixes no signs.
              if (number > static_cast<std::make_unsigned_t<Target>>(Limits::max())) {
                OutOfRange(key, value, kind);
              }
              return static_cast<Target>(number);
            }
          },
      },
      value.Get());
}

}  // namespace

// Any number other than zero is true, so 0.5 gives true here although DefaultToInt rounds it to 0.
bool DefaultToBool(std::string_view key, const plat::Value& value) {
  return std::visit(Overloaded{
                        [](std::monostate) { return false; },
                        [](bool b) { return b; },
                        [&](const std::string& text) {
                          return plat::ConfigValue(std::string(key), text).BooleanValue();
                        },
                        [&](const plat::OtherObject& object) {
                          return plat::ConfigValue(std::string(key), object.text).BooleanValue();
                        },
                        [](auto number) { return number != 0; },
                    },
                    value.Get());
}

std::int32_t DefaultToInt(std::string_view key, const plat::Value& value) {
  return ToInteger<std::int32_t>(key, value, "a 32-bit integer");
}

std::int64_t DefaultToLong(std::string_view key, const plat::Value& value) {
  return ToInteger<std::int64_t>(key, value, "a 64-bit integer");
}

// Numbers are not range-checked here; a whole number beyond 2^53 may lose its last digits, as
// 9007199254740993 becomes 9007199254740992.
double DefaultToDouble(std::string_view key, const plat::Value& value) {
  return std::visit(Overloaded{
                        [](std::monostate) { return 0.0; },
                        [](bool b) { return b ? 1.0 : 0.0; },
                        [&](const std::string& text) {
                          return plat::ConfigValue(std::string(key), text).DoubleValue();
                        },
                        [&](const plat::OtherObject& object) {
                          return plat::ConfigValue(std::string(key), object.text).DoubleValue();
                        },
                        [](auto number) { return static_cast<double>(number); },
                    },
                    value.Get());
}

}  // namespace Vantorel::RemoteConfig
