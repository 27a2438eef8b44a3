// Reads a word of the command line back into the value of a closed set whose name it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat {

// True, with `found` set, when `name` is the name `nameOf` gives one of `values`.
template <typename Value, std::size_t N>
bool ParseByName(std::string_view name, const Value (&values)[N], const char* (*nameOf)(Value),
                 Value& found) {
  for (Value candidate : values) {
    if (name == nameOf(candidate)) {
      found = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace plat
