#pragma once
// Shuffles on the program's one seeded generator, so that a seeded run draws the same
// pairing of reminder texts and delays every time.

#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Vantorel::LocalNotifications::ListExtensions {

// Shuffles `list` in place: from the end, each item swaps with one drawn from those before
// it and itself (every order equally likely).
template <class T>
void Shuffle(std::vector<T>& list, eng::Random& random) {
  std::size_t n = list.size();
  while (n > 1) {
    const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
    --n;
    std::swap(list[k], list[n]);
  }
}

// A shuffled copy of `values`; `values` is unchanged.
template <class T>
std::vector<T> Shuffled(const std::vector<T>& values, eng::Random& random) {
  std::vector<T> copy = values;
  Shuffle(copy, random);
  return copy;
}

}  // namespace Vantorel::LocalNotifications::ListExtensions
