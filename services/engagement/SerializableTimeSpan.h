#pragma once
// A duration kept together with the text it was written as ("12h", "1.5d", "02:30:00"): the
// text is what the scene data and the remote configuration hold, the duration is read from
// it whenever the text is set.
//
// The text forms Parse reads (any case, blanks around allowed):
//   "12h", "1.5d", "90m", "45s"   a decimal number of days, hours, minutes or seconds,
//                                 rounded to the millisecond (halves away from zero)
//   "2", "-3"                     a whole number of days
//   "02:30", "1.02:30:00.5"       [-][days.]hh:mm[:ss[.fraction]]
// "" and blanks are zero. Anything else, a thousands separator ("1,000h") and a duration
// too long to hold are a DurationFormatError.

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string>
#include <string_view>

#include "platform/ValueErrors.h"

namespace Vantorel::LocalNotifications {

// Durations in ticks of 100 ns, the finest the standard text form writes.
using Duration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class DurationFormatError : public plat::FormatError {
 public:
  using plat::FormatError::FormatError;
};

class SerializableTimeSpan {
 public:
  SerializableTimeSpan() = default;
  // Throws DurationFormatError when the text cannot be read.
  explicit SerializableTimeSpan(std::string text);
  explicit SerializableTimeSpan(Duration duration);

  const std::string& TimeSpanText() const { return _timeSpanText; }
  // Sets the text and reads the duration from it (throws as Parse does; then nothing changes).
  void SetTimeSpanText(std::string text);
  Duration TimeSpan() const { return _timeSpan; }
  // Sets the duration and writes its standard form as the text.
  void SetTimeSpan(Duration duration);

  // The duration a text denotes (see above).
  static Duration Parse(std::string_view text);
  // The standard form: [-][days.]hh:mm:ss[.fffffff]; 12 hours is "12:00:00", 36 hours
  // "1.12:00:00".
  static std::string StandardText(Duration duration);

  bool operator==(const SerializableTimeSpan&) const = default;

 private:
  std::string _timeSpanText;
  Duration _timeSpan{0};
};

}  // namespace Vantorel::LocalNotifications
