#include "game/data/DecimalDigits.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

namespace {

// An unsigned integer of up to 1024 bits in 32-bit limbs, least significant first. The
// conversion below never needs more than about 700 bits (its range checks see to that).
class BigNumber {
 public:
  static constexpr int kLimbs = 32;

  explicit BigNumber(std::uint32_t value = 0) { limbs_[0] = value; }

  // this = this * factor + addend
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }

  void MultiplyByPowerOfTen(std::int64_t power) {
    static constexpr std::uint32_t kSmallPowers[] = {1,      10,      100,      1000,     10000,
                                                     100000, 1000000, 10000000, 100000000};
    for (; power >= 9; power -= 9) MultiplyAdd(1000000000u, 0);
    if (power > 0) MultiplyAdd(kSmallPowers[power], 0);
  }

  void ShiftLeft(int bits) {
    const int limbShift = bits / 32;
    const int bitShift = bits % 32;
    for (int i = kLimbs - 1; i >= 0; --i) {
      const std::uint32_t high = i - limbShift >= 0 ? limbs_[i - limbShift] : 0;
      const std::uint32_t low = i - limbShift - 1 >= 0 ? limbs_[i - limbShift - 1] : 0;
      limbs_[i] = bitShift == 0 ? high : (high << bitShift) | (low >> (32 - bitShift));
    }
  }

  // this = this - other; requires this >= other.
  void Subtract(const BigNumber& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
      const std::uint64_t difference = std::uint64_t{limbs_[i]} - other.limbs_[i] - borrow;
      limbs_[i] = static_cast<std::uint32_t>(difference);
      borrow = (difference >> 32) & 1;
    }
  }

  int BitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (limbs_[i] != 0) return i * 32 + static_cast<int>(std::bit_width(limbs_[i]));
    }
    return 0;
  }

  bool IsZero() const { return BitLength() == 0; }

  friend int Compare(const BigNumber& a, const BigNumber& b) {
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::uint32_t limbs_[kLimbs] = {};
};

// Whether numerator / denominator >= 2^power.
bool AtLeastPowerOfTwo(BigNumber numerator, BigNumber denominator, int power) {
  if (power >= 0) {
    denominator.ShiftLeft(power);
  } else {
    numerator.ShiftLeft(-power);
  }
  return Compare(numerator, denominator) >= 0;
}

constexpr int kSmallestExponent = -149;  // the last mantissa bit of the smallest subnormal
constexpr int kLargestExponent = 104;    // the last mantissa bit of the largest float

}  // namespace

void DecimalDigits::Push(int digit, bool inFraction) {
  if (count == 0 && digit == 0) {  // a leading zero only moves the point
    if (inFraction) --exponent;
    return;
  }
  if (count < kMaxDigits) {
    digits[count++] = static_cast<std::uint8_t>(digit);
    if (inFraction) --exponent;
    return;
  }
  if (digit != 0) droppedNonZero = true;
  if (!inFraction) ++exponent;
}

std::optional<float> DecimalDigits::NearestFloat(bool negative) const {
  const float sign = negative ? -1.0f : 1.0f;
  int n = count;
  std::int64_t power = exponent;
  while (n > 0 && digits[n - 1] == 0) {
    --n;
    ++power;
  }
  if (n == 0) return sign * 0.0f;
  if (n + power > 39) return std::nullopt;   // at least 10^39, beyond FLT_MAX
  if (n + power <= -46) return sign * 0.0f;  // below 10^-46, under half the smallest float

#if FLT_EVAL_METHOD == 0
  // Both the digits and the power of ten are exact floats, so one division or
  // multiplication rounds correctly. Every number of the game's tables takes this path.
  if (!droppedNonZero && n <= 8 && power >= -10 && power <= 10) {
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                        1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    std::uint32_t whole = 0;
    for (int i = 0; i < n; ++i) whole = whole * 10 + digits[i];
    if (whole <= (1u << 24)) {
      const float value = static_cast<float>(whole);
      return sign * (power >= 0 ? value * kPowers[power] : value / kPowers[-power]);
    }
  }
#endif

  // Exactly: value = numerator / denominator, then the 24 mantissa bits, a rounding bit and
  // whether anything is left below it.
  BigNumber numerator;
  BigNumber denominator(1);
  for (int i = 0; i < n; ++i) numerator.MultiplyAdd(10, digits[i]);
  if (power >= 0) {
    numerator.MultiplyByPowerOfTen(power);
  } else {
    denominator.MultiplyByPowerOfTen(-power);
  }

  int log2 = numerator.BitLength() - denominator.BitLength();  // floor(log2(value)) or one more
  if (!AtLeastPowerOfTwo(numerator, denominator, log2)) --log2;

  int lastBit = std::max(log2 - 23, kSmallestExponent);
  if (lastBit > kLargestExponent) return std::nullopt;
  const int shift = 1 - lastBit;  // keep one bit below the last mantissa bit
  if (shift >= 0) {
    numerator.ShiftLeft(shift);
  } else {
    denominator.ShiftLeft(-shift);
  }
  std::uint32_t quotient = 0;  // below 2^25
  for (int bit = 24; bit >= 0; --bit) {
    BigNumber part = denominator;
    part.ShiftLeft(bit);
    if (Compare(numerator, part) >= 0) {
      numerator.Subtract(part);
      quotient |= 1u << bit;
    }
  }

  std::uint32_t mantissa = quotient >> 1;
  const bool roundBit = (quotient & 1) != 0;
  const bool belowRoundBit = droppedNonZero || !numerator.IsZero();
  if (roundBit && (belowRoundBit || (mantissa & 1) != 0)) ++mantissa;  // ties to even
  if (mantissa == (1u << 24)) {
    mantissa >>= 1;
    ++lastBit;
  }
  if (lastBit > kLargestExponent) return std::nullopt;
  return sign * std::ldexp(static_cast<float>(mantissa), lastBit);
}
