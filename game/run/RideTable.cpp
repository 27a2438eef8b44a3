/*
 * Reads single cells of the balancing table as numbers and rows of the text table as strings. Both
 * number readers fetch the cell, try to parse it, and on failure log a warning and return the
 * caller's fallback. A missing text row gives an empty view without a warning.
 */
#include "game/run/RideTable.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/NumberRules.h"

namespace ridetable {
namespace {

std::string_view Cell(Row row, std::string_view column) {
  const MotoBalanceamentoRow* cells = MotoBalanceamento::Instance().GetRow(row);
  // A missing row becomes an empty cell, so the callers need no separate null check.
  return cells ? cells->GetStringData(column) : std::string_view{};
}

void WarnUnreadable(Row row, std::string_view column, std::string_view cell) {
  std::string text = "balancing: the cell \"";
  text.append(column);
  text += "\" of row ";
  text += std::to_string(static_cast<int>(row));
  text += " (\"";
  text.append(cell);
  text += "\") is not a number";
  eng::Log::Warning(text);
}

}  // namespace

std::int32_t Integer(Row row, std::string_view column, std::int32_t fallback) {
  const std::string_view cell = Cell(row, column);
  // The test is whether a number was read, not its value: a cell holding 0 returns 0 without a
  // warning, whatever the fallback.
  if (auto value = NumberRules::ReadInteger(cell)) return *value;
  WarnUnreadable(row, column, cell);
  return fallback;
}

float Decimal(Row row, std::string_view column, float fallback) {
  const std::string_view cell = Cell(row, column);
  if (auto value = NumberRules::ReadDecimal(cell)) return *value;
  WarnUnreadable(row, column, cell);
  return fallback;
}

std::string_view Text(English::rowIds row) {
  const EnglishRow* text = English::Instance().GetRow(row);
  return text ? text->GetStringData(EnglishRow::kColumnId) : std::string_view{};
}

}  // namespace ridetable
