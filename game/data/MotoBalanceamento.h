#pragma once
// The balancing table: the game's built-in tuning numbers (bikes, prices, attribute
// formula inputs, bonus points, coin rate), ten rows of twelve text cells. Readers turn a
// cell into a number when they use it, by one of the NumberRules.

#include <array>
#include <string_view>
#include <vector>

#include "game/data/ITableDB.h"
#include "game/data/MotoBalanceamentoRow.h"
#include "game/data/RowNameIndex.h"

class MotoBalanceamento final : public ITableDB {
 public:
  // The row ids; a row's id is its index in Rows.
  enum class rowIds {
    moto0 = 0,
    moto1 = 1,
    moto2 = 2,
    moto3 = 3,
    pointprice = 4,
    pointpricemulti = 5,
    attristandard = 6,
    attripoint = 7,
    combo = 8,
    coin = 9,
  };
  static constexpr int kRowCount = 10;

  // The one shared table, built on first use and kept for the life of the program.
  static const MotoBalanceamento& Instance();

  // The row with that id; null, logged as an error, when there is none.
  const MotoBalanceamentoRow* GetRow(rowIds in_RowID) const;
  // The row whose id name is exactly `in_RowString` ("moto0", not "Moto0"); null, logged
  // as an error, for any other text.
  const MotoBalanceamentoRow* GetRow(std::string_view in_RowString) const;
  const ITableRow* GetGenRow(rowIds in_RowID) const { return GetRow(in_RowID); }
  const ITableRow* GetGenRow(std::string_view in_RowString) const override {
    return GetRow(in_RowString);
  }

  // The id names, in row order ("moto0" to "coin").
  const std::array<std::string_view, kRowCount> rowNames;
  // The rows, in id order.
  const std::vector<MotoBalanceamentoRow> Rows;

  MotoBalanceamento(const MotoBalanceamento&) = delete;
  MotoBalanceamento& operator=(const MotoBalanceamento&) = delete;

 private:
  MotoBalanceamento();
  RowNameIndex byName_;
};
