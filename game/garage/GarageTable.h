#pragma once
// The garage's reads of the balancing table: the cells of a bike's row ("moto0" to "moto3")
// and of the point-price rows, turned into numbers by the table's rules at the moment of
// use. A row or cell that cannot be read is logged (naming it) and gives no number, and the
// calling step stops.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace garage {

// The balancing columns of the four attributes, by attribute number (0 max speed,
// 1 acceleration, 2 handling, 3 braking), and of their limits.
inline constexpr std::string_view kAttributeColumns[4] = {"MAX SPEED", "ACCELERATION", "HANDLING",
                                                          "BRAKING"};
inline constexpr std::string_view kLimitColumns[4] = {"MAX SPEED LIMIT", "ACCELERATION LIMIT",
                                                      "HANDLING LIMIT", "BRAKING LIMIT"};

// A cell of the named row ("moto2", "pointprice") by the integer, decimal or price rule.
std::optional<std::int32_t> IntegerCell(std::string_view row, std::string_view column);
std::optional<float> DecimalCell(std::string_view row, std::string_view column);
std::optional<float> PriceCell(std::string_view row, std::string_view column);
// The cell's text as stored (the empty text, logged, when the row is missing).
std::string_view TextCell(std::string_view row, std::string_view column);

// "moto" + bike in decimal.
std::string BikeRowName(std::int32_t bike);

// The four attribute cells (or limit cells) of a bike's row by the integer rule, in
// attribute order; none when any of them cannot be read.
std::optional<std::array<std::int32_t, 4>> BikePoints(std::int32_t bike,
                                                      const std::string_view (&columns)[4]);

}  // namespace garage
