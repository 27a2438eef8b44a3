#pragma once
// A built-in game table whose rows are found by their id name.

#include <string_view>

#include "game/data/ITableRow.h"

class ITableDB {
 public:
  virtual ~ITableDB() = default;

  // The row whose id name is exactly `rowString`, or null (logged as an error) when the
  // text names no row.
  virtual const ITableRow* GetGenRow(std::string_view rowString) const = 0;
};
