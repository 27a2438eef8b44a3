#pragma once
// Numbers as the garage writes them on its labels, the same on every device: nothing here
// looks at the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace garage {

// Rounded to the nearest whole number (halves to the even neighbour) and written with ","
// between groups of three digits and no decimals: "1,026", "250", "-3,500".
std::string GroupedWhole(float value);

// A count of coins as every label of the game shows one, in the table's notation for prices:
// "," between groups of three digits ("34,000", "250", "-1,500").
std::string GroupedCount(std::int64_t value);

// A count as GroupedCount writes it, read back: an optional "-", one to three digits, then
// groups of ",ddd" ("31,397", "250", "-1,500"). Null for any other text ("31397", "1,50",
// "") and for a count beyond the 64-bit range.
std::optional<std::int64_t> ReadGroupedCount(std::string_view text);

// An amount of coins that might hold a fraction (a shortfall against a computed price; never
// with the shipped table): grouped as a count when whole, else in the shortest form.
std::string CoinAmount(float value);

// The shortest general form: plain digits for a whole number ("0", "3500"); otherwise the
// fewest significant digits that read back as the same float ("0.5", "12.25"), in
// scientific form ("1.5E-07") when the number is very small or very large.
std::string ShortestNumber(float value);

}  // namespace garage
