#pragma once
// Errors of the value views: a text that is not of the asked kind, or a number outside
// the asked range.

#include <stdexcept>
#include <string>

namespace plat {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OverflowError : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

}  // namespace plat
