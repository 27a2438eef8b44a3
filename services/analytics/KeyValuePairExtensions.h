#pragma once
// Splits one map entry into its key and its value (where a structured binding will not
// do, for instance into existing variables).

#include <utility>

namespace Vantorel::Analytics {

struct KeyValuePairExtensions {
  template <class K, class V>
  static void Deconstruct(const std::pair<K, V>& entry, K& key, V& value) {
    key = entry.first;
    value = entry.second;
  }
};

}  // namespace Vantorel::Analytics
