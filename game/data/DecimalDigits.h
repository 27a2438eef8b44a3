#pragma once
// A decimal number held exactly enough to round it correctly to a float, without the
// C library (whose readers follow the locale) and without the heap.

#include <array>
#include <cstdint>
#include <optional>

struct DecimalDigits {
  // Any value halfway between two floats has at most 113 significant digits, so keeping
  // 120 and remembering whether a non-zero digit was dropped still rounds exactly.
  static constexpr int kMaxDigits = 120;

  // value = digits (as one integer, most significant first) x 10^exponent
  std::array<std::uint8_t, kMaxDigits> digits{};
  int count = 0;
  std::int64_t exponent = 0;
  bool droppedNonZero = false;

  // Appends the next written digit; `inFraction` says whether it stands after the point.
  void Push(int digit, bool inFraction);

  // The float nearest to the value (ties to even, subnormals included), with the sign
  // applied; null when the magnitude rounds beyond the largest float.
  std::optional<float> NearestFloat(bool negative) const;
};
