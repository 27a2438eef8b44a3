// The reminders' durations: every text form they are written in, the ones refused, and the
// standard form a duration is written back as.
#include <gtest/gtest.h>

#include "services/engagement/SerializableTimeSpan.h"

namespace {

using Vantorel::LocalNotifications::Duration;
using Vantorel::LocalNotifications::DurationFormatError;
using Vantorel::LocalNotifications::SerializableTimeSpan;
using namespace std::chrono;

TEST(SerializableTimeSpan, ReadsEveryFormItIsWrittenIn) {
  const struct {
    const char* text;
    // One tick of Duration is 100 nanoseconds: the text 00:00:00.0000001 gives Duration(1).
    Duration expected;
  } cases[] = {
      {"12h", hours(12)},
      {" 3D ", days(3)},
      {"90m", minutes(90)},
      {"45s", seconds(45)},
      {"1.5d", hours(36)},
      {"", Duration(0)},
      {"   ", Duration(0)},
      {"02:30:00", minutes(150)},
      {"2", days(2)},
      {"-3", -days(3)},
      {"2:5", hours(2) + minutes(5)},
      {"1.02:30", days(1) + hours(2) + minutes(30)},
      {"1.02:30:15.5", days(1) + hours(2) + minutes(30) + seconds(15) + milliseconds(500)},
      {"00:00:00.0000001", Duration(1)},
      {"-1.12:00:00", -hours(36)},
      {"3 d", days(3)},
      {"dd2dd", days(2)},  // blanks and the unit go from both ends
      {"+6h", hours(6)},
      {"-6h", -hours(6)},
      {"1e1m", minutes(10)},  // an exponent
      {".5h", minutes(30)},
      {"0.0004s", Duration(0)},      // rounded to the millisecond
      {"0.0005s", milliseconds(1)},  // halves away from zero
      {"-0.0005s", -milliseconds(1)},
      {"10675199d", days(10675199)},  // the longest whole days that fit
  };
  // A number with a unit is rounded to whole milliseconds, while the clock form keeps every tick.
  // A bare whole number counts days, and a blank text is a zero duration.
  for (const auto& c : cases) {
    EXPECT_EQ(SerializableTimeSpan::Parse(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(SerializableTimeSpan, RefusesWhatIsNoDuration) {
  // "nand" and "infinityh" are here because many number readers accept nan and infinity before the
  // unit. "10675200d" is one day past the longest that fits. In the clock form hours end at 23,
  // minutes and seconds at 59, and a fraction has one to seven digits.
  const char* const kNoDurations[] = {
      // a number of units
      "d", "h", "x", "12x", "1,000h", "1,5d", "twod", "1.5.5d", "nand", "infinityh", "inf",
      "1e400d", "10675200d", "99999999999999999999", "1.5", "0x10h", "1 2h",
      // the clock form
      "24:00", "12:60", "12:30:60", "1.:30", "12:", ":30", "12:30:00.", "12:30:00.12345678"};
  for (const char* text : kNoDurations) {
    EXPECT_THROW(SerializableTimeSpan::Parse(text), DurationFormatError) << '"' << text << '"';
  }
  try {
    SerializableTimeSpan::Parse("1,000h");
  } catch (const DurationFormatError& e) {
    // The message quotes the whole text and then the number part without its unit.
    EXPECT_STREQ(e.what(), "the duration \"1,000h\" cannot be read: \"1,000\" is not a number");
  }
}

TEST(SerializableTimeSpan, KeepsItsTextAndWritesTheStandardFormForADuration) {
  SerializableTimeSpan span(std::string("1.5d"));
  // A text is kept as it was given, not rewritten: "1.5d" turns into the standard form only when a
  // duration is set.
  EXPECT_EQ(span.TimeSpanText(), "1.5d");
  EXPECT_EQ(span.TimeSpan(), hours(36));
  span.SetTimeSpan(hours(36));
  EXPECT_EQ(span.TimeSpanText(), "1.12:00:00");
  span.SetTimeSpanText("90m");
  EXPECT_EQ(span.TimeSpan(), minutes(90));
  // A bad text changes nothing.
  EXPECT_THROW(span.SetTimeSpanText("soon"), DurationFormatError);
  // Text and duration must change together or not at all, so both are checked after the refused
  // text.
  EXPECT_EQ(span.TimeSpanText(), "90m");
  EXPECT_EQ(span.TimeSpan(), minutes(90));

  // Days appear only when there are some, and a fraction only when the seconds are not whole, then
  // with all seven digits: five ticks are written as .0000005.
  const struct {
    Duration duration;
    const char* text;
  } forms[] = {{hours(12), "12:00:00"},
               {days(1), "1.00:00:00"},
               {Duration(0), "00:00:00"},
               {-hours(36), "-1.12:00:00"},
               {seconds(1) + Duration(5), "00:00:01.0000005"},
               {Duration::max(), "10675199.02:48:05.4775807"},
               {Duration::min(), "-10675199.02:48:05.4775808"}};
  for (const auto& f : forms) {
    EXPECT_EQ(SerializableTimeSpan(f.duration).TimeSpanText(), f.text);
    // The smallest duration is only written, not read back. Its size is one tick more than that of
    // the largest, as the last digits 7 and 8 show.
    if (f.duration != Duration::min()) {
      EXPECT_EQ(SerializableTimeSpan::Parse(f.text), f.duration) << f.text;
    }
  }
}

}  // namespace
