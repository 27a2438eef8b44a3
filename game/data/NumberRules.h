#pragma once
// The three ways the game turns a table cell (or a piece of a saved list) into a number.
// They read the tables' one notation, "." as decimal point and "," as thousands separator,
// on every device: nothing here looks at the locale.

#include <cstdint>
#include <optional>
#include <string_view>

class NumberRules {
 public:
  // Optional white space, an optional sign, decimal digits, optional white space.
  // No separators, no decimal point. Null when the text is not that, or does not fit.
  static std::optional<std::int32_t> ReadInteger(std::string_view text);

  // Optional white space, an optional sign, the whole part (a "," between two of its digits
  // is a thousands separator and is skipped), optionally "." and the fraction digits, an
  // optional exponent ("e" or "E", optional sign, digits), optional white space. At least
  // one digit before the exponent. Gives the float nearest to the written value (ties to
  // even); null when the text is not that, or its magnitude is beyond the float range.
  static std::optional<float> ReadDecimal(std::string_view text);

  // A bike's price ("3,500", "0"): read by the decimal rule.
  static std::optional<float> ReadPrice(std::string_view text) { return ReadDecimal(text); }
};
