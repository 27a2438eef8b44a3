#pragma once
// Finds a table row by its exact id name (letter case counts) without allocating.

#include <span>
#include <string_view>
#include <utility>
#include <vector>

class RowNameIndex {
 public:
  // `names[i]` is the name of row i; the texts must outlive the index.
  explicit RowNameIndex(std::span<const std::string_view> names);

  // The row named exactly `name`, or -1.
  int Find(std::string_view name) const;

 private:
  std::vector<std::pair<std::string_view, int>> sorted_;
};
