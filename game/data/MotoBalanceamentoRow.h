#pragma once
// One row of the balancing table: twelve text cells, found by column id or column index.

#include <array>
#include <string>
#include <string_view>

#include "game/data/ITableRow.h"

class MotoBalanceamentoRow final : public ITableRow {
 public:
  static constexpr int kColumnCount = 12;
  // The column ids in column order. "MAX PSEED" (9) is a column of its own, not "MAX SPEED".
  static constexpr std::array<std::string_view, kColumnCount> kColumnIds = {"NOME",
                                                                            "MAX SPEED",
                                                                            "ACCELERATION",
                                                                            "HANDLING",
                                                                            "BRAKING",
                                                                            "MAX SPEED LIMIT",
                                                                            "ACCELERATION LIMIT",
                                                                            "HANDLING LIMIT",
                                                                            "BRAKING LIMIT",
                                                                            "MAX PSEED",
                                                                            "PRICE",
                                                                            "COLOR PRICE"};

  // Keeps the cells (without leading and trailing white space), not the id.
  MotoBalanceamentoRow(std::string_view id,
                       const std::array<std::string_view, kColumnCount>& cells);

  // The cell of the column whose id is exactly `colID`; the empty text otherwise.
  std::string_view GetStringData(std::string_view colID) const override;
  // The cell at column `index` 0 to 11; the empty text for any other index.
  std::string_view GetStringDataByIndex(int index) const;
  std::string_view operator[](int index) const { return GetStringDataByIndex(index); }
  int Length() const { return kColumnCount; }

  // "{NOME : Scooter} {MAX SPEED : 3} ... {COLOR PRICE : 600} " (one blank at the end).
  std::string ToString() const;

 private:
  std::array<std::string, kColumnCount> cells_;
};
