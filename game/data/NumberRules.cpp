/*
 * Turns cell text into numbers by scanning it character by character. Both readers trim the text,
 * take off one sign and must then use up everything that is left, or they give null. The integer
 * reader sums in 64 bits, while the decimal reader collects digits and an exponent in
 * DecimalDigits, which yields the float.
 */
#include "game/data/NumberRules.h"

#include <algorithm>

#include "game/data/CellText.h"
#include "game/data/DecimalDigits.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes a leading "+" or "-" off `text`; true for "-".
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

}  // namespace

std::optional<std::int32_t> NumberRules::ReadInteger(std::string_view text) {
  text = TrimCell(text);
  const bool negative = TakeSign(text);
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // magnitude of INT32_MIN
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checked after each digit, so the sum cannot overflow however long the text is. 2^31 itself
    // passes here because "-2147483648" is valid; without the minus sign the check after the loop
    // refuses it.
    if (magnitude > kLimit) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value >= kLimit) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<float> NumberRules::ReadDecimal(std::string_view text) {
  text = TrimCell(text);
  const bool negative = TakeSign(text);
  DecimalDigits number;
  bool anyDigit = false;
  std::size_t i = 0;

  // The whole part; a "," counts only between two digits.
  while (i < text.size()) {
    const char c = text[i];
    if (IsDigit(c)) {
      number.Push(c - '0', false);
      anyDigit = true;
    } else if (c != ',' || i == 0 || !IsDigit(text[i - 1]) || i + 1 == text.size() ||
               !IsDigit(text[i + 1])) {
      break;
    }
    ++i;
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      number.Push(text[i] - '0', true);
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;

  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::string_view rest = text.substr(i + 1);
    const bool negativeExponent = TakeSign(rest);
    // Back to an index into `text`: `rest` is its tail, now starting at the first exponent digit.
    i = text.size() - rest.size();
    if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
    std::int64_t exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // Far past any float already; capping keeps the sum from overflowing.
      exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1000000);
    }
    number.exponent += negativeExponent ? -exponent : exponent;
  }
  // Leftover characters refuse the whole text: in "3,,500" the scan stops at the first comma, so
  // nothing is read.
  if (i != text.size()) return std::nullopt;
  return number.NearestFloat(negative);
}
