// The wall clock: real by default, or pinned to a moment from where it runs on with the
// frames; and its moments written and read as UTC text.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/UtcTime.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using namespace std::chrono;

// The pinned start is static and outlives a test, so the destructor clears it even after a failed
// assertion; otherwise later tests would run on a frozen moment.
struct PinnedClock : ::testing::Test {
  ~PinnedClock() override { eng::Application::SetClockStart(std::nullopt); }
};

TEST(UtcTime, ReadsTheFormsItAcceptsAndWritesThemBack) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"2025-03-01T12:00:00Z", "2025-03-01T12:00:00Z"},
      {"2025-03-01T12:00:00", "2025-03-01T12:00:00Z"},
      {"2024-02-29T23:59:59.999Z", "2024-02-29T23:59:59.999Z"},
      {"2024-02-29T23:59:59.0004Z", "2024-02-29T23:59:59Z"},
      {"1970-01-01T00:00:00Z", "1970-01-01T00:00:00Z"},
      {"2199-12-31T23:59:59Z", "2199-12-31T23:59:59Z"},
  };
  for (const auto& c : cases) {
    const auto moment = eng::ParseUtcTime(c.text);
    // Stops the test here, because the next line dereferences the optional.
    ASSERT_TRUE(moment) << c.text;
    EXPECT_EQ(eng::FormatUtcTime(*moment), c.written) << c.text;
  }
  // The fraction is read as decimals of a second, so .5 means 500 ms and not 5.
  EXPECT_EQ(eng::ParseUtcTime("2025-03-01T12:00:00.5Z")->time_since_epoch() -
                eng::ParseUtcTime("2025-03-01T12:00:00Z")->time_since_epoch(),
            milliseconds(500));
  EXPECT_EQ(eng::ParseUtcTime("1970-01-02T00:00:00Z")->time_since_epoch(), hours(24));
}

TEST(UtcTime, RefusesAnythingElse) {
  // The years 1969 and 2200 lie one second outside the first and last moments accepted above. The
  // final text is split in two because a hex escape would otherwise swallow the digits after it.
  for (const char* text :
       {"", "2025-03-01", "2025-03-01 12:00:00", "2025-02-29T12:00:00Z", "2025-13-01T12:00:00Z",
        "2025-03-01T24:00:00Z", "2025-03-01T12:60:00Z", "2025-03-01T12:00:60Z",
        "1969-12-31T23:59:59Z", "2200-01-01T00:00:00Z", "2025-03-01T12:00:00+01:00",
        "2025-03-01T12:00:00.Z", "2025-03-01T12:00:00ZZ", "+2025-03-01T12:00:00Z",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one text
        "\xef\xbc\x92"
        "025-03-01T12:00:00Z"}) {  // a full-width 2
    EXPECT_FALSE(eng::ParseUtcTime(text)) << text;
  }
}

TEST_F(PinnedClock, StartsWhereItIsPinnedAndRunsOnWithTheFrames) {
  const auto start = *eng::ParseUtcTime("2025-03-01T12:00:00Z");
  eng::Application::SetClockStart(start);
  EXPECT_EQ(eng::Application::Now(), start);
  eng::Engine engine;
  engine.SetTimeScale(0.0f);  // frozen game time does not stop the wall clock
  zxtest::StepFrames(engine, 120);
  // 120 frames of a sixtieth make two seconds. Together with the next check this puts the clock
  // less than a millisecond past that mark.
  EXPECT_EQ(eng::FormatUtcTime(eng::Application::Now()), "2025-03-01T12:00:02Z");
  EXPECT_LT(eng::Application::Now() - (start + seconds(2)), milliseconds(1));
  zxtest::StepFrames(engine, 1);
  // 121 / 60 is 2.01667 seconds, and the text cuts it to .016 instead of rounding up.
  EXPECT_EQ(eng::FormatUtcTime(eng::Application::Now()), "2025-03-01T12:00:02.016Z");
  // Pinned again, it starts over.
  eng::Application::SetClockStart(start);
  // The frames already run by the living engine no longer count after a new pin.
  EXPECT_EQ(eng::Application::Now(), start);
}

// Two direct readings of the system clock bracket the one under test, so no tolerance is needed.
TEST_F(PinnedClock, UnpinnedItIsTheRealClock) {
  eng::Application::SetClockStart(std::nullopt);
  const auto before = system_clock::now();
  const auto now = eng::Application::Now();
  EXPECT_GE(now, before);
  EXPECT_LE(now, system_clock::now());
}

}  // namespace
