#include "game/data/MotoBalanceamento.h"

#include <string>

#include "game/data/TableErrors.h"

namespace {

struct RowData {
  std::string_view id;
  std::array<std::string_view, MotoBalanceamentoRow::kColumnCount> cells;
};

// Exactly as shipped. Columns: NOME, MAX SPEED, ACCELERATION, HANDLING, BRAKING,
// MAX SPEED LIMIT, ACCELERATION LIMIT, HANDLING LIMIT, BRAKING LIMIT, MAX PSEED, PRICE,
// COLOR PRICE. "1.500" is one and a half; "3,500" is three thousand five hundred.
constexpr std::array<RowData, MotoBalanceamento::kRowCount> kRows = {{
    {"moto0", {"Scooter", "3", "2", "4", "6", "6", "6", "4", "9", "86", "0", "600"}},
    {"moto1", {"Custom", "4", "3", "5", "5", "8", "6", "10", "10", "99", "3,500", "600"}},
    {"moto2", {"Off-Road", "6", "6", "7", "6", "9", "9", "10", "10", "106", "12,500", "600"}},
    {"moto3", {"Sport", "7", "7", "5", "6", "10", "10", "9", "9", "113", "34,000", "600"}},
    {"pointprice", {"", "250", "300", "250", "270", "", "", "", "", "", "", ""}},
    {"pointpricemulti", {"", "0.7", "0.7", "0.7", "0.7", "", "", "", "", "", "", ""}},
    {"attristandard", {"", "45", "3", "0.1", "30", "40", "10", "", "", "", "", ""}},
    {"attripoint", {"", "7", "3", "0.05", "5", "", "", "", "", "", "", ""}},
    {"combo", {"", "40", "100", "70", "1.500", "", "3", "", "75", "", "", ""}},
    {"coin", {"", "0.08", "", "", "", "", "", "", "", "", "", ""}},
}};

std::array<std::string_view, MotoBalanceamento::kRowCount> RowNames() {
  std::array<std::string_view, MotoBalanceamento::kRowCount> names;
  for (int i = 0; i < MotoBalanceamento::kRowCount; ++i) names[i] = kRows[i].id;
  return names;
}

std::vector<MotoBalanceamentoRow> BuildRows() {
  std::vector<MotoBalanceamentoRow> rows;
  rows.reserve(kRows.size());
  for (const RowData& row : kRows) rows.emplace_back(row.id, row.cells);
  return rows;
}

}  // namespace

MotoBalanceamento::MotoBalanceamento()
    : rowNames(RowNames()), Rows(BuildRows()), byName_(rowNames) {}

const MotoBalanceamento& MotoBalanceamento::Instance() {
  static const MotoBalanceamento table;
  return table;
}

const MotoBalanceamentoRow* MotoBalanceamento::GetRow(rowIds in_RowID) const {
  const int index = static_cast<int>(in_RowID);
  if (index >= 0 && index < kRowCount) return &Rows[index];
  // Every named id has a row, so an id without one is shown by its value.
  const std::string value = std::to_string(index);
  TableErrors::RowIdNotFound(
      value, "MotoBalanceamento has no row at index " + value + " (its rows are 0 to 9).");
  return nullptr;
}

const MotoBalanceamentoRow* MotoBalanceamento::GetRow(std::string_view in_RowString) const {
  const int index = byName_.Find(in_RowString);
  if (index >= 0) return &Rows[index];
  TableErrors::NotARowId(in_RowString);
  return nullptr;
}
