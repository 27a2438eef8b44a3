#include "game/data/NumberRules.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> expected;
};

TEST(NumberRules, IntegerRule) {
  const IntegerCase cases[] = {
      {"3", 3},
      {"600", 600},
      {"0", 0},
      {" 42 ", 42},
      {"\t5\r\n", 5},
      {"-7", -7},
      {"+7", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"--5", std::nullopt},
      {"3,500", std::nullopt},
      {"1.5", std::nullopt},
      {"1.", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const IntegerCase& c : cases) {
    EXPECT_EQ(NumberRules::ReadInteger(c.text), c.expected) << '"' << c.text << '"';
  }
}

struct DecimalCase {
  const char* text;
  std::optional<float> expected;
};

TEST(NumberRules, DecimalRule) {
  const DecimalCase cases[] = {
      // The balancing table's own cells.
      {"1.500", 1.5f},
      {"0.08", 0.08f},
      {"0.05", 0.05f},
      {"0.7", 0.7f},
      {"0.1", 0.1f},
      {"250", 250.0f},
      {"45", 45.0f},
      // Thousands separators, signs, white space, exponents.
      {"3,500", 3500.0f},
      {"1,234,567.25", 1234567.25f},
      {"1,5", 15.0f},
      {" -2.5 ", -2.5f},
      {"+.5", 0.5f},
      {"5.", 5.0f},
      {"1e3", 1000.0f},
      {"1.5E-2", 0.015f},
      {"2,5e+2", 2500.0f},
      {"0000.000", 0.0f},
      {"16777217", 16777216.0f},  // ties to even above 2^24
      {"16777219", 16777220.0f},
      {"3.4028234663852886e38", FLT_MAX},
      {"1.17549435e-38", FLT_MIN},
      {"1.4e-45", std::numeric_limits<float>::denorm_min()},
      {"1e-50", 0.0f},
      // Not decimals of the table's notation.
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {",5", std::nullopt},
      {"5,", std::nullopt},
      {"1,,000", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.5,0", std::nullopt},
      {"1 000", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"1.5x", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"0x1p3", std::nullopt},
      {"3.5e38", std::nullopt},
      {"1e39", std::nullopt},
      {"1e99999999999", std::nullopt},
  };
  for (const DecimalCase& c : cases) {
    EXPECT_EQ(NumberRules::ReadDecimal(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(NumberRules, DecimalRuleKeepsTheSignOfZero) {
  const auto negativeZero = NumberRules::ReadDecimal("-0.0");
  ASSERT_TRUE(negativeZero.has_value());
  EXPECT_EQ(*negativeZero, 0.0f);
  EXPECT_TRUE(std::signbit(*negativeZero));
  EXPECT_FALSE(std::signbit(*NumberRules::ReadDecimal("0")));
}

TEST(NumberRules, PriceRule) {
  const DecimalCase cases[] = {
      {"0", 0.0f},          {"3,500", 3500.0f}, {"12,500", 12500.0f},
      {"34,000", 34000.0f}, {"", std::nullopt}, {"3,500,", std::nullopt},
  };
  for (const DecimalCase& c : cases) {
    EXPECT_EQ(NumberRules::ReadPrice(c.text), c.expected) << '"' << c.text << '"';
  }
}

// The exact decimal expansion of a double ("1.2345000...e-05"), written in the C locale.
std::string ExactDecimal(double value) {
  char buffer[320];
  std::snprintf(buffer, sizeof buffer, "%.200e", value);
  return buffer;
}

// The same text one unit lower in its last digit (the text ends in zeros before 'e').
std::string OneUnitBelow(std::string text) {
  std::size_t i = text.find('e') - 1;
  while (text[i] == '0') text[i--] = '9';
  --text[i];
  return text;
}

std::string OneUnitAbove(std::string text) {
  text[text.find('e') - 1] = '1';
  return text;
}

// For pairs of neighbouring floats: their midpoint goes to the one with the even mantissa,
// and a hair above or below it to the nearer one.
TEST(NumberRules, DecimalRuleRoundsMidpointsToEven) {
  std::mt19937 random(20261222);
  std::vector<float> lows = {0.0f,        std::numeric_limits<float>::denorm_min(),
                             FLT_MIN,     std::nextafter(FLT_MIN, 0.0f),
                             1.0f,        0.1f,
                             16777216.0f, std::nextafter(FLT_MAX, 0.0f)};
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7f7ffffe);  // finite, below FLT_MAX
  for (int i = 0; i < 300; ++i) {
    const std::uint32_t pattern = bits(random);
    float value;
    std::memcpy(&value, &pattern, sizeof value);
    lows.push_back(value);
  }
  for (const float low : lows) {
    const float high = std::nextafter(low, INFINITY);
    const double midpoint = (static_cast<double>(low) + static_cast<double>(high)) / 2;
    std::uint32_t lowBits;
    std::memcpy(&lowBits, &low, sizeof lowBits);
    const float even = (lowBits & 1) == 0 ? low : high;
    const std::string text = ExactDecimal(midpoint);
    EXPECT_EQ(NumberRules::ReadDecimal(text), even) << text;
    EXPECT_EQ(NumberRules::ReadDecimal(OneUnitBelow(text)), low) << text;
    EXPECT_EQ(NumberRules::ReadDecimal(OneUnitAbove(text)), high) << text;
  }
}

TEST(NumberRules, DecimalRuleRejectsWhatRoundsBeyondTheLargestFloat) {
  const double midpoint = (static_cast<double>(FLT_MAX) + std::ldexp(1.0, 128)) / 2;
  const std::string text = ExactDecimal(midpoint);
  EXPECT_EQ(NumberRules::ReadDecimal(OneUnitBelow(text)), FLT_MAX);
  EXPECT_EQ(NumberRules::ReadDecimal(text), std::nullopt);  // the tie goes to 2^128
  EXPECT_EQ(NumberRules::ReadDecimal("-" + text), std::nullopt);
}

// Texts far longer than any float needs: the digits past what is kept still decide ties.
TEST(NumberRules, DecimalRuleReadsLongTexts) {
  const std::string half = "0." + std::string(300, '0') + "1";  // tiny: rounds to zero
  EXPECT_EQ(NumberRules::ReadDecimal(half), 0.0f);
  const std::string tie = "16777217." + std::string(200, '0');
  EXPECT_EQ(NumberRules::ReadDecimal(tie), 16777216.0f);
  EXPECT_EQ(NumberRules::ReadDecimal(tie + "1"), 16777218.0f);
  const std::string longWhole = "16,777,217" + std::string(150, '0') + "e-150";
  EXPECT_EQ(NumberRules::ReadDecimal(longWhole), 16777216.0f);
  EXPECT_EQ(NumberRules::ReadDecimal(std::string(150, '0') + "2.5"), 2.5f);
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Where the standard library has a correctly rounded float reader, the two agree.
TEST(NumberRules, DecimalRuleAgreesWithTheStandardLibrary) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digitCount(1, 40);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-70, 45);
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    const int wholeDigits = digitCount(random);
    for (int d = 0; d < wholeDigits; ++d) text += static_cast<char>('0' + digit(random));
    if (i % 2 == 0) {
      text += '.';
      const int fractionDigits = digitCount(random);
      for (int d = 0; d < fractionDigits; ++d) text += static_cast<char>('0' + digit(random));
    }
    text += 'e' + std::to_string(exponent(random) - wholeDigits);
    float expected = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), expected);
    if (result.ec != std::errc()) continue;  // out of range: covered by the cases above
    EXPECT_EQ(NumberRules::ReadDecimal(text), expected) << text;
  }
}
#endif

// Restores the C and C++ locales of the process when the test ends.
class LocaleRestorer {
 public:
  LocaleRestorer() : cLocale_(std::setlocale(LC_ALL, nullptr)), cppLocale_() {}
  ~LocaleRestorer() {
    std::setlocale(LC_ALL, cLocale_.c_str());
    std::locale::global(cppLocale_);
  }

 private:
  std::string cLocale_;
  std::locale cppLocale_;
};

// A device set to a language that writes "1,5" for one and a half reads the tables alike.
TEST(NumberRules, ReadTheSameInEveryLocale) {
  LocaleRestorer restorer;
  const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",
                              "fr_FR.UTF-8", "fr_FR.utf8",  "pt_BR.UTF-8",
                              "es_ES.UTF-8", "ru_RU.UTF-8", ""};
  const char* chosen = nullptr;
  for (const char* name : candidates) {
    if (std::setlocale(LC_ALL, name) != nullptr &&
        std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no installed locale uses a decimal comma";
  try {
    std::locale::global(std::locale(chosen));
  } catch (const std::runtime_error&) {
    // The C locale alone still shows whether the readers follow it.
  }
  // The locale really is in force: the C library now stops at the ".".
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << chosen;

  EXPECT_EQ(NumberRules::ReadDecimal("1.500"), 1.5f);
  EXPECT_EQ(NumberRules::ReadDecimal("0.08"), 0.08f);
  EXPECT_EQ(NumberRules::ReadDecimal("1,5"), 15.0f);
  EXPECT_EQ(NumberRules::ReadDecimal("3.5e-30"), 3.5e-30f);
  EXPECT_EQ(NumberRules::ReadDecimal("1.17549435e-38"), FLT_MIN);
  EXPECT_EQ(NumberRules::ReadPrice("34,000"), 34000.0f);
  EXPECT_EQ(NumberRules::ReadInteger(" -42 "), -42);
  EXPECT_EQ(NumberRules::ReadInteger("3,500"), std::nullopt);
}

}  // namespace
