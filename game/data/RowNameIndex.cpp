/*
 * Sorts pairs of name and row number once, so a lookup is a binary search.
 */
#include "game/data/RowNameIndex.h"

#include <algorithm>

RowNameIndex::RowNameIndex(std::span<const std::string_view> names) {
  sorted_.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    sorted_.emplace_back(names[i], static_cast<int>(i));
  }
  std::sort(sorted_.begin(), sorted_.end());
}

int RowNameIndex::Find(std::string_view name) const {
  const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), name,
                                   [](const std::pair<std::string_view, int>& entry,
                                      std::string_view key) { return entry.first < key; });
  // lower_bound stops at the first name not less than the key, which may be another name or the
  // end.
  return it != sorted_.end() && it->first == name ? it->second : -1;
}
