#pragma once
// Numbers as text, the same on every machine: a point as the decimal separator whatever
// the C locale says, and floating-point texts that read back as the same number.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

enum class NumberParse { Ok, NotANumber, OutOfRange };

// Leading and trailing white space, an optional sign, then decimal digits only.
NumberParse ParseInt64(std::string_view text, std::int64_t& value);

// Leading and trailing white space, an optional sign, digits with an optional point and
// fraction (at least one digit), an optional exponent; or "Infinity" / "NaN" in any case.
// No thousands separators, no hexadecimal. Beyond the double range: an infinite value;
// below it: zero or a subnormal number (as a parser with correct rounding gives).
NumberParse ParseDouble(std::string_view text, double& value);

// The shortest text that reads back as the same number ("0.1", "3", "1e+300"); "Infinity",
// "-Infinity" and "NaN" for the values that have no digits.
std::string FormatDouble(double value);
std::string FormatFloat(float value);

}  // namespace plat
