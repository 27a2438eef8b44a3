#include "game/garage/GarageNumbers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/data/NumberRules.h"

namespace garage {
namespace {

// A float's exact value as decimal digits (most significant first, no leading zeros) times
// 10^exponent. Every float is m * 2^e with m below 2^24, so this is m * 2^e for e >= 0 and
// m * 5^-e * 10^e below; a small big-number product in base 10^9 gives the digits.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

ExactDecimal Exact(float magnitude) {
  int e = 0;
  const float fraction = std::frexp(magnitude, &e);  // magnitude = fraction * 2^e
  auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
  e -= 24;
  std::vector<std::uint32_t> limbs{static_cast<std::uint32_t>(m % 1000000000u),
                                   static_cast<std::uint32_t>(m / 1000000000u)};
  auto multiply = [&limbs](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % 1000000000u);
      carry = product / 1000000000u;
    }
    if (carry) limbs.push_back(static_cast<std::uint32_t>(carry));
  };
  ExactDecimal out;
  for (int i = 0; i < e; ++i) multiply(2);
  for (int i = 0; i < -e; ++i) multiply(5);
  if (e < 0) out.exponent = e;
  while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
  out.digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    out.digits.append(9 - part.size(), '0');
    out.digits += part;
  }
  return out;
}

// `digits` rounded to `count` significant digits, halves to even; the exponent follows
// (a carry out of the top digit adds one).
ExactDecimal RoundTo(const ExactDecimal& exact, std::size_t count) {
  if (exact.digits.size() <= count) return exact;
  ExactDecimal out{exact.digits.substr(0, count),
                   exact.exponent + static_cast<int>(exact.digits.size() - count)};
  const char next = exact.digits[count];
  const bool restNonZero = exact.digits.find_first_not_of('0', count + 1) != std::string::npos;
  const bool lastOdd = (out.digits.back() - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (restNonZero || lastOdd))) {
    std::size_t i = out.digits.size();
    while (i > 0 && out.digits[i - 1] == '9') out.digits[--i] = '0';
    if (i == 0) {
      out.digits.insert(out.digits.begin(), '1');
      out.digits.pop_back();
      ++out.exponent;
    } else {
      ++out.digits[i - 1];
    }
  }
  return out;
}

// Digits * 10^exponent written out, positional for moderate sizes.
std::string Write(bool negative, ExactDecimal d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  const int pointAt = static_cast<int>(d.digits.size()) + d.exponent;  // digits before the point
  std::string out = negative ? "-" : "";
  if (pointAt > 15 || pointAt < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
    const int power = pointAt - 1;
    out += power < 0 ? "E-" : "E+";
    const std::string magnitude = std::to_string(std::abs(power));
    if (magnitude.size() < 2) out += '0';
    out += magnitude;
  } else if (pointAt <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + d.digits;
  } else if (pointAt >= static_cast<int>(d.digits.size())) {
    out += d.digits + std::string(static_cast<std::size_t>(pointAt) - d.digits.size(), '0');
  } else {
    out += d.digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
           d.digits.substr(static_cast<std::size_t>(pointAt));
  }
  return out;
}

std::string NotFinite(float value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Digits with "," between groups of three, and a sign.
std::string WithGroups(bool negative, const std::string& digits) {
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string GroupedWhole(float value) {
  if (!std::isfinite(value)) return NotFinite(value);
  const float whole = std::nearbyint(value);  // the default rounding: halves to even
  std::string digits = "0";
  if (whole != 0.0f) {
    // A whole number's exact digits end in as many zeros as its exponent is below zero.
    const ExactDecimal exact = Exact(std::fabs(whole));
    digits =
        exact.digits.substr(0, exact.digits.size() - static_cast<std::size_t>(-exact.exponent));
  }
  return WithGroups(whole < 0.0f, digits);
}

std::string GroupedCount(std::int64_t value) {
  // The magnitude in unsigned arithmetic: the most negative value has no positive twin.
  const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
  return WithGroups(value < 0, std::to_string(magnitude));
}

std::optional<std::int64_t> ReadGroupedCount(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // One to three digits, then groups of four characters: "," and three digits.
  const std::size_t head = text.size() % 4;
  if (head == 0) return std::nullopt;
  // No leading zero, and no "-0": GroupedCount writes neither.
  if (text.front() == '0' && (text.size() > 1 || negative)) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool separator = i >= head && (i - head) % 4 == 0;
    if (separator) {
      if (text[i] != ',') return std::nullopt;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  // The most negative count has no positive twin, so the limit differs by one.
  const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > limit + (negative ? 1 : 0)) return std::nullopt;
  if (!negative) return static_cast<std::int64_t>(magnitude);
  return magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                : -static_cast<std::int64_t>(magnitude);
}

std::string CoinAmount(float value) {
  if (std::isfinite(value) && std::nearbyint(value) == value && std::fabs(value) < 1e15f) {
    return GroupedWhole(value);
  }
  return ShortestNumber(value);
}

std::string ShortestNumber(float value) {
  if (!std::isfinite(value)) return NotFinite(value);
  if (value == 0.0f) return "0";
  const bool negative = value < 0.0f;
  const ExactDecimal exact = Exact(std::fabs(value));
  if (std::nearbyint(value) == value && std::fabs(value) < 1e15f) return Write(negative, exact);
  // Nine significant digits always read back as the same float.
  for (std::size_t count = 1; count < 9; ++count) {
    const std::string text = Write(negative, RoundTo(exact, count));
    if (NumberRules::ReadDecimal(text) == value) return text;
  }
  return Write(negative, RoundTo(exact, 9));
}

}  // namespace garage
