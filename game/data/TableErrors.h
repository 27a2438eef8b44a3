#pragma once
// The two lookup failures of the built-in tables, worded alike for every table and logged
// as errors. Callers then return no row.

#include <string_view>

class TableErrors {
 public:
  // "<idName> not found: <description>"
  static void RowIdNotFound(std::string_view idName, std::string_view description);
  // "<text> is not a member of the rowIds enumeration."
  static void NotARowId(std::string_view text);
};
