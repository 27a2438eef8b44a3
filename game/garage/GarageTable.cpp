/*
 * Turns cells of the balancing table into numbers for the garage. Each number reader fetches the
 * text through Cell, hands it to one NumberRules reader and sends the outcome through Checked,
 * which logs text that is no number. A missing row ends the read before Checked, so that log line
 * speaks only of text that was there. BikePoints is built on IntegerCell, and nothing is kept
 * between calls.
 */
#include "game/garage/GarageTable.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/MotoBalanceamento.h"
#include "game/data/NumberRules.h"

namespace garage {
namespace {

// The cell, or none when the row is missing (the table has logged that).
std::optional<std::string_view> Cell(std::string_view row, std::string_view column) {
  const MotoBalanceamentoRow* cells = MotoBalanceamento::Instance().GetRow(row);
  if (!cells) return std::nullopt;
  return cells->GetStringData(column);
}

template <class T>
std::optional<T> Checked(std::optional<T> value, std::string_view row, std::string_view column,
                         std::string_view cell) {
  // Only logs: the value, or its absence, goes back to the caller as it came.
  if (!value) {
    eng::Log::Error("garage: the cell \"" + std::string(column) + "\" of row \"" +
                    std::string(row) + "\" (\"" + std::string(cell) + "\") is not a number");
  }
  return value;
}

}  // namespace

std::optional<std::int32_t> IntegerCell(std::string_view row, std::string_view column) {
  const auto cell = Cell(row, column);
  if (!cell) return std::nullopt;
  return Checked(NumberRules::ReadInteger(*cell), row, column, *cell);
}

std::optional<float> DecimalCell(std::string_view row, std::string_view column) {
  const auto cell = Cell(row, column);
  if (!cell) return std::nullopt;
  return Checked(NumberRules::ReadDecimal(*cell), row, column, *cell);
}

std::optional<float> PriceCell(std::string_view row, std::string_view column) {
  const auto cell = Cell(row, column);
  if (!cell) return std::nullopt;
  return Checked(NumberRules::ReadPrice(*cell), row, column, *cell);
}

std::string_view TextCell(std::string_view row, std::string_view column) {
  // A missing row and an empty cell look the same to the caller.
  return Cell(row, column).value_or(std::string_view{});
}

std::string BikeRowName(std::int32_t bike) { return "moto" + std::to_string(bike); }

std::optional<std::array<std::int32_t, 4>> BikePoints(std::int32_t bike,
                                                      const std::string_view (&columns)[4]) {
  const std::string row = BikeRowName(bike);
  std::array<std::int32_t, 4> points{};
  for (int a = 0; a < 4; ++a) {
    const auto value = IntegerCell(row, columns[a]);
    // The first cell that fails ends the read, so a half-filled array never gets out and the later
    // columns are not looked at.
    if (!value) return std::nullopt;
    points[static_cast<std::size_t>(a)] = *value;
  }
  return points;
}

}  // namespace garage
