/*
 * Keeps a row's cells as trimmed texts of its own and looks them up by a linear scan over the
 * column ids or directly by index.
 */
#include "game/data/MotoBalanceamentoRow.h"

#include "game/data/CellText.h"

MotoBalanceamentoRow::MotoBalanceamentoRow(
    std::string_view /*id*/, const std::array<std::string_view, kColumnCount>& cells) {
  for (int i = 0; i < kColumnCount; ++i) cells_[i] = std::string(TrimCell(cells[i]));
}

// The view points into this row's own string, so it holds only while the row exists.
std::string_view MotoBalanceamentoRow::GetStringData(std::string_view colID) const {
  for (int i = 0; i < kColumnCount; ++i) {
    if (kColumnIds[i] == colID) return cells_[i];
  }
  return {};
}

std::string_view MotoBalanceamentoRow::GetStringDataByIndex(int index) const {
  if (index < 0 || index >= kColumnCount) return {};
  return cells_[index];
}

std::string MotoBalanceamentoRow::ToString() const {
  std::string text;
  for (int i = 0; i < kColumnCount; ++i) {
    text += '{';
    text += kColumnIds[i];
    text += " : ";
    text += cells_[i];
    text += "} ";
  }
  return text;
}
