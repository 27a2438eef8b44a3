// The remote value record's views and the number texts they rest on.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "platform/NumberText.h"
#include "platform/ValueErrors.h"
#include "platform/backend/ConfigValue.h"
#include "tests/support/TempDir.h"

namespace {

using plat::ConfigValue;

TEST(RemoteValueViews, BooleanWordsInAnyCase) {
  for (const char* yes : {"1", "true", "T", "yes", "YES", "y", "On"}) {
    EXPECT_TRUE(ConfigValue("k", yes).BooleanValue()) << yes;
  }
  // The empty text counts as false, not as an error.
  for (const char* no : {"0", "FALSE", "f", "No", "n", "off", ""}) {
    EXPECT_FALSE(ConfigValue("k", no).BooleanValue()) << no;
  }
  // Blanks are not trimmed for booleans, although the number views accept them around a number.
  for (const char* neither : {"2", "yes ", " true", "maybe", "tru"}) {
    EXPECT_THROW(ConfigValue("k", neither).BooleanValue(), plat::FormatError) << neither;
  }
}

TEST(RemoteValueViews, ErrorsNameTheKey) {
  try {
    ConfigValue("inAppReview_MaxShowCount", "three").LongValue();
    FAIL() << "no error";
  } catch (const plat::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("inAppReview_MaxShowCount"), std::string::npos);
  }
}

TEST(RemoteValueViews, LongValueRules) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  // Blanks around the number, a plus sign and leading zeros are accepted; 007 is decimal 7. The
  // last two are the ends of the 64-bit range.
  for (const Case& c : {Case{"42", 42}, Case{" -7 ", -7}, Case{"+15", 15}, Case{"007", 7},
                        Case{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
                        Case{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}}) {
    EXPECT_EQ(ConfigValue("k", c.text).LongValue(), c.value) << c.text;
  }
  // One past either end is an OverflowError, since the text is a number but too large. A text that
  // is no whole number gives a FormatError below.
  EXPECT_THROW(ConfigValue("k", "9223372036854775808").LongValue(), plat::OverflowError);
  EXPECT_THROW(ConfigValue("k", "-9223372036854775809").LongValue(), plat::OverflowError);
  EXPECT_THROW(ConfigValue("k", "99999999999999999999999").LongValue(), plat::OverflowError);
  // No point, exponent or hexadecimal form is taken, and only ASCII digits count: the last text is
  // 12 in Arabic-Indic digits.
  for (const char* bad : {"", " ", "-", "1.0", "1e3", "0x10", "12a", "1 2", "١٢"}) {
    EXPECT_THROW(ConfigValue("k", bad).LongValue(), plat::FormatError) << bad;
  }
}

TEST(RemoteValueViews, DoubleValueRules) {
  struct Case {
    const char* text;
    double value;
  };
  // Unlike whole numbers, doubles do not raise an error outside their range: 1e400 becomes
  // infinity and 1e-400 becomes 0.
  for (const Case& c : {Case{"0.5", 0.5}, Case{"-2", -2.0}, Case{".25", 0.25}, Case{"3.", 3.0},
                        Case{" 1e3 ", 1000.0}, Case{"+1.5E-2", 0.015}, Case{"1e400", INFINITY},
                        Case{"-Infinity", -INFINITY}, Case{"1e-400", 0.0}}) {
    EXPECT_EQ(ConfigValue("k", c.text).DoubleValue(), c.value) << c.text;
  }
  // NaN is unequal to itself, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(ConfigValue("k", "NaN").DoubleValue()));
  // Infinity must be spelled out, so "inf" is refused, as is the hexadecimal form that strtod
  // would accept.
  for (const char* bad : {"", ".", "1,5", "0x1p3", "1e", "e5", "1.2.3", "inf", "- 1", "1_000"}) {
    EXPECT_THROW(ConfigValue("k", bad).DoubleValue(), plat::FormatError) << bad;
  }
}

// A program that switched the C locale to one with a decimal comma must read and write
// the same texts. The machine may have no such locale installed, so the test builds one.
class WithCommaLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef __EMSCRIPTEN__
    folder_ = new zxtest::TempDir();
    // Compiles the locale into a temporary folder. LOCPATH is set only when that worked; otherwise
    // SetUp still tries an installed locale and skips the test if there is none.
    const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                (folder_->Path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) setenv("LOCPATH", folder_->Path().c_str(), 1);
#endif
  }
  static void TearDownTestSuite() {
    // Where no folder was made the pointer is null, and deleting null does nothing.
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    // A null argument only asks for the current name. The result is copied because a later
    // setlocale call may overwrite the buffer it points to.
    previous_ = std::setlocale(LC_NUMERIC, nullptr);
    // The name being accepted is not enough: the decimal point is checked as well, or the test
    // could pass without a comma in force.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',') {
      return;
    }
    std::setlocale(LC_NUMERIC, previous_.c_str());
    GTEST_SKIP() << "no locale with a decimal comma could be made here";
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, previous_.c_str()); }

  static inline zxtest::TempDir* folder_ = nullptr;
  std::string previous_;
};

TEST_F(WithCommaLocale, NumbersStayWithThePoint) {
  // Functions such as strtod follow LC_NUMERIC and would stop at the point here, reading 0. The
  // views must not depend on that setting.
  EXPECT_EQ(ConfigValue("k", "0.5").DoubleValue(), 0.5);
  EXPECT_THROW(ConfigValue("k", "0,5").DoubleValue(), plat::FormatError);
  EXPECT_EQ(plat::FormatDouble(0.1), "0.1");
  EXPECT_EQ(plat::FormatFloat(2.5f), "2.5");
  double back = 0.0;
  ASSERT_EQ(plat::ParseDouble("1.25e2", back), plat::NumberParse::Ok);
  EXPECT_EQ(back, 125.0);
}

TEST(NumberText, FormatReadsBackExactly) {
  // Includes the smallest subnormal, 5e-324, and the largest double. Since -0.0 equals 0.0, the
  // comparison does not check the sign of zero.
  for (double value : {0.1, 1.0 / 3.0, 3.0, -0.0, 1e300, 5e-324, 123456789.125,
                       std::numeric_limits<double>::max()}) {
    double back = 0.0;
    const std::string text = plat::FormatDouble(value);
    ASSERT_EQ(plat::ParseDouble(text, back), plat::NumberParse::Ok) << text;
    EXPECT_EQ(back, value) << text;
  }
  EXPECT_EQ(plat::FormatDouble(0.1), "0.1");
  EXPECT_EQ(plat::FormatDouble(3.0), "3");
  // A float has its own formatting: widened to a double first, 0.1f would be written as
  // 0.10000000149011612.
  EXPECT_EQ(plat::FormatFloat(0.1f), "0.1");
  EXPECT_EQ(plat::FormatDouble(-INFINITY), "-Infinity");
}

}  // namespace
