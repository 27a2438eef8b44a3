/*
 * Reads and writes numbers the same way under every C locale. The parsers trim the text and check
 * it against a fixed grammar before converting, and the formatter looks for a short text that
 * reads back as the same value. Text inside this code uses '.', which is swapped for the locale's
 * decimal point just before strtod or strtof and swapped back after snprintf.
 */
#include "platform/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace plat {
namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// strtod and snprintf use the C locale's decimal point; ours is always '.'.
char LocaleDecimalPoint() {
  const std::lconv* conv = std::localeconv();
  return (conv && conv->decimal_point && conv->decimal_point[0]) ? conv->decimal_point[0] : '.';
}

// Reads a text already checked against our grammar (digits, one '.', exponent), so that
// strtod sees nothing it would read differently from us (hex, "inf", locale separators).
template <class T>
T ReadChecked(std::string checked) {
  const char point = LocaleDecimalPoint();
  if (point != '.') {
    for (char& c : checked) {
      if (c == '.') c = point;
    }
  }
  if constexpr (std::is_same_v<T, float>) {
    // Reading directly as float avoids rounding twice, first to double and then to float.
    return std::strtof(checked.c_str(), nullptr);
  } else {
    return std::strtod(checked.c_str(), nullptr);
  }
}

std::string WithPoint(std::string text) {
  const char point = LocaleDecimalPoint();
  if (point != '.') {
    for (char& c : text) {
      if (c == point) c = '.';
    }
  }
  return text;
}

// Tries growing precision until the text reads back equal. As a double, 0.1 passes at 15 digits as
// "0.1", while 0.1 + 0.2 needs 17 and gives "0.30000000000000004".
template <class T>
std::string FormatShortest(T value, int fromDigits, int toDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // The longest result, with sign, 17 digits, point and exponent, takes about 24 characters.
  char buffer[64];
  std::string text;
  for (int digits = fromDigits; digits <= toDigits; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    text = WithPoint(buffer);
    if (ReadChecked<T>(text) == value) break;
  }
  return text;
}

}  // namespace

// Accepts one optional sign followed by digits only. On failure value is left untouched.
NumberParse ParseInt64(std::string_view text, std::int64_t& value) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return NumberParse::NotANumber;
  // All characters are checked before any arithmetic, so an overlong number with a stray letter is
  // NotANumber, not OutOfRange.
  for (char c : text) {
    if (!IsDigit(c)) return NumberParse::NotANumber;
  }
  // Accumulate the magnitude; the negative range reaches one further than the positive.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63
                                       : static_cast<std::uint64_t>(
                                             std::numeric_limits<std::int64_t>::max());
  std::uint64_t magnitude = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so the magnitude cannot wrap. With 922337203685477580 read so far,
    // a final 7 fits either sign, an 8 fits only the negative limit and a 9 fits neither.
    if (magnitude > (limit - digit) / 10) return NumberParse::OutOfRange;
    magnitude = magnitude * 10 + digit;
  }
  // Negating in unsigned arithmetic also covers a magnitude of 2^63, which has no positive int64
  // counterpart.
  value = negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
  return NumberParse::Ok;
}

NumberParse ParseDouble(std::string_view text, double& value) {
  text = Trim(text);
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (EqualsIgnoringCase(body, "infinity")) {
    value = negative ? -std::numeric_limits<double>::infinity()
                     : std::numeric_limits<double>::infinity();
    return NumberParse::Ok;
  }
  if (EqualsIgnoringCase(body, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
    return NumberParse::Ok;
  }

  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i])) ++i, ++digits;
  }
  // Digits are counted on both sides of the point, so "5." and ".5" pass but "." does not.
  if (digits == 0) return NumberParse::NotANumber;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < body.size() && IsDigit(body[i])) ++i, ++exponentDigits;
    // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
    if (exponentDigits == 0) return NumberParse::NotANumber;
  }
  if (i != body.size()) return NumberParse::NotANumber;

  // strtod needs a terminated string, which a view does not promise. A leading plus is dropped
  // here.
  std::string checked;
  checked.reserve(body.size() + 1);
  if (negative) checked.push_back('-');
  checked.append(body);
  // A value too large for a double, such as "1e999", becomes infinity and still returns Ok;
  // OutOfRange comes only from ParseInt64.
  value = ReadChecked<double>(std::move(checked));
  return NumberParse::Ok;
}

// 17 significant digits identify every double and 9 every float, so the last try reads back
// exactly. Starting at 15 or 6 adds no padding, since %g drops trailing zeros.
std::string FormatDouble(double value) { return FormatShortest(value, 15, 17); }
std::string FormatFloat(float value) { return FormatShortest(value, 6, 9); }

}  // namespace plat
