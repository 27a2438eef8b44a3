// How the garage writes its numbers: prices rounded halves-to-even with group separators,
// and shortfalls in the shortest form that reads back as the same number.
#include "game/garage/GarageNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "game/data/NumberRules.h"

namespace {

// Tables of numbers go through the garage's number writers and the exact text is checked, down to
// separators, signs and exponents. Two tests then close the circle: counts from GroupedCount
// return through ReadGroupedCount, and floats from ShortestNumber return through
// NumberRules::ReadDecimal, both compared without tolerance. The count reader must also refuse
// near misses. The tests share no state, so their order does not matter.
TEST(GarageNumbers, GroupedWholeRoundsHalvesToEvenAndGroupsByThree) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {250.0f, "250"},
      {999.0f, "999"},
      {1000.0f, "1,000"},
      {1026.0f, "1,026"},
      {3500.0f, "3,500"},
      {1025.5f, "1,026"},
      {1024.5f, "1,024"},
      {999.5f, "1,000"},
      {0.5f, "0"},
      {1.5f, "2"},
      {2.5f, "2"},
      {0.4f, "0"},
      {-3500.0f, "-3,500"},
      {-0.4f, "0"},
      {1234567.0f, "1,234,567"},
      {16777216.0f, "16,777,216"},
      // A float this large is a whole number with every digit exact.
      {1e20f, "100,000,002,004,087,734,272"},
  };
  for (const auto& c : cases) EXPECT_EQ(garage::GroupedWhole(c.value), c.text) << c.value;
}

TEST(GarageNumbers, ShortestNumberWritesWholeNumbersPlainAndFractionsReadBack) {
  // Unlike GroupedWhole, no separators appear here. A third needs all eight digits, 0.33333334, to
  // lead back to the same float, while 0.1 is already enough for 0.1f. Small values switch to an
  // exponent at some point: 0.0001 stays plain, 1.5e-7 becomes 1.5E-07.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, "0"},
      {3500.0f, "3500"},
      {1234567.0f, "1234567"},
      {-250.0f, "-250"},
      {0.5f, "0.5"},
      {12.25f, "12.25"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {123456.7f, "123456.7"},
      {1.0f / 3.0f, "0.33333334"},
      {1.5e-7f, "1.5E-07"},
      {0.0001f, "0.0001"},
  };
  for (const auto& c : cases) EXPECT_EQ(garage::ShortestNumber(c.value), c.text) << c.value;
}

// Coins read the same on every label: balances, prices and shortfalls alike.
TEST(GarageNumbers, CoinsAreGroupedByThreeWhereverTheyShow) {
  // The lowest 64-bit value has no positive counterpart, so a writer that simply negated it would
  // overflow; the last row guards that end.
  const struct {
    std::int64_t value;
    const char* text;
  } counts[] = {{0, "0"},
                {250, "250"},
                {1000, "1,000"},
                {34000, "34,000"},
                {1234567, "1,234,567"},
                {-3500, "-3,500"},
                {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
  for (const auto& c : counts) EXPECT_EQ(garage::GroupedCount(c.value), c.text) << c.value;
  // CoinAmount groups like a count but keeps a fraction: 12.5 stays 12.5, where rounding halves to
  // even would give 12.
  const struct {
    float value;
    const char* text;
  } amounts[] = {{3240.0f, "3,240"}, {0.0f, "0"}, {12.5f, "12.5"}, {1026.0f, "1,026"}};
  for (const auto& c : amounts) EXPECT_EQ(garage::CoinAmount(c.value), c.text) << c.value;
}

// What a label shows as coins reads back as the same count (the autopilot reads its results
// that way), and nothing else passes for a count.
TEST(GarageNumbers, GroupedCountsReadBackAndOtherTextsAreRefused) {
  std::vector<std::int64_t> counts = {0,
                                      7,
                                      999,
                                      1000,
                                      31397,
                                      -1500,
                                      1234567,
                                      std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min()};
  // Walks 1, 14, 157, 1730 and so on, for texts of growing length. Stopping below max / 11 leaves
  // room for the last times 11 plus 3, so the signed value cannot overflow.
  for (std::int64_t value = 1; value < std::numeric_limits<std::int64_t>::max() / 11;
       value = value * 11 + 3) {
    counts.push_back(value);
    counts.push_back(-value);
  }
  for (std::int64_t value : counts) {
    EXPECT_EQ(garage::ReadGroupedCount(garage::GroupedCount(value)), value) << value;
  }
  // Separators and leading zeros must be just as GroupedCount writes them: 31,397 is read but
  // 31397 is not. The last three rows lie outside the 64-bit range, two of them by a single unit.
  for (const char* text : {"",
                           "-",
                           ",",
                           "31397",
                           "31,39",
                           "31,3977",
                           ",397",
                           "31,",
                           "1,,000",
                           "31.397",
                           "31 397",
                           " 31,397",
                           "+250",
                           "012",
                           "0,250",
                           "-0",
                           "1e3",
                           "9,223,372,036,854,775,808",
                           "-9,223,372,036,854,775,809",
                           "99,999,999,999,999,999,999"}) {
    EXPECT_EQ(garage::ReadGroupedCount(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(GarageNumbers, EveryShortestTextReadsBackAsTheSameFloat) {
  // Fractions of every size between tiny and huge.
  for (float value = 1e-6f; value < 1e12f; value *= 1.37f) {
    // The added part gives whole values digits after the point: 1 would become about 1.0615. For
    // large values it nears 0.123, which the biggest floats here are too coarse to hold.
    const float fractional = value + 0.123f * value / (1.0f + value);
    const std::string text = garage::ShortestNumber(fractional);
    EXPECT_EQ(NumberRules::ReadDecimal(text), fractional) << text;
  }
}

TEST(GarageNumbers, NumbersThatAreNotFiniteAreNamed) {
  EXPECT_EQ(garage::ShortestNumber(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(garage::GroupedWhole(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(garage::GroupedWhole(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
