#pragma once
// One row of a built-in game table: its cells are texts found by column id.

#include <string_view>

class ITableRow {
 public:
  virtual ~ITableRow() = default;

  // The cell of the column whose id is exactly `colID`; the empty text for any other id.
  // The text lives as long as the table (the tables are never destroyed while the game runs).
  virtual std::string_view GetStringData(std::string_view colID) const = 0;
};
