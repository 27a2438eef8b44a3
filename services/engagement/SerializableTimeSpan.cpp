/*
 * Converts durations between text and ticks of 100 ns. Parse lowers the case and trims, then lets
 * the last character decide: a unit letter sends the text to Units, anything else to StandardForm.
 * Both report bad input through Refuse, which throws and quotes the text as it was given.
 * StandardText goes the other way, and the constructors and setters use the two to keep the stored
 * text and duration in step.
 */
#include "services/engagement/SerializableTimeSpan.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/NumberText.h"

namespace Vantorel::LocalNotifications {
namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// The longest duration, a little over 10,675,199 days; both readers check against it before they
// multiply or add, because signed overflow is undefined.
constexpr std::int64_t kMaxTicks = std::numeric_limits<std::int64_t>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimAny(std::string_view text, std::string_view characters) {
  while (!text.empty() && characters.find(text.front()) != std::string_view::npos) {
    text.remove_prefix(1);
  }
  while (!text.empty() && characters.find(text.back()) != std::string_view::npos) {
    text.remove_suffix(1);
  }
  return text;
}

[[noreturn]] void Refuse(std::string_view text, const std::string& why) {
  throw DurationFormatError("the duration \"" + std::string(text) + "\" cannot be read: " + why);
}

// "1.5" of the unit (milliseconds per unit), rounded to the millisecond.
Duration Units(std::string_view original, std::string_view number, double millisecondsPerUnit) {
  double amount = 0.0;
  // A digit is required whatever ParseDouble would accept, so words for infinity or not-a-number
  // are refused here.
  bool anyDigit = false;
  for (char c : number) anyDigit = anyDigit || IsDigit(c);
  if (!anyDigit || plat::ParseDouble(number, amount) != plat::NumberParse::Ok ||
      std::isnan(amount)) {
    Refuse(original, "\"" + std::string(number) + "\" is not a number");
  }
  // For "1.5d" this is 1.5 * 86,400,000 = 129,600,000 ms, which becomes 1,296,000,000,000 ticks
  // below.
  const double milliseconds = std::round(amount * millisecondsPerUnit);  // halves away from 0
  constexpr std::int64_t kMaxWholeMilliseconds = kMaxTicks / kTicksPerMillisecond;
  constexpr double kMaxMilliseconds = static_cast<double>(kMaxWholeMilliseconds);
  // Must come before the cast, which is undefined for a double outside the 64-bit range. The bound
  // is small enough to be exact as a double, and a value within it cannot overflow when multiplied
  // into ticks.
  if (!(std::fabs(milliseconds) <= kMaxMilliseconds)) Refuse(original, "it is too long");
  return Duration(static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond);
}

// Reads 1 or 2 digits (at most `limit`) at `at`.
std::optional<std::int64_t> Field(std::string_view text, std::size_t& at, int limit) {
  std::int64_t value = 0;
  int digits = 0;
  // A third digit is left unread, so it fails the caller's test for a colon or the end: "123:00"
  // reads 12, meets the 3 and is refused.
  while (at < text.size() && IsDigit(text[at]) && digits < 2) {
    value = value * 10 + (text[at++] - '0');
    ++digits;
  }
  if (digits == 0 || value > limit) return std::nullopt;
  return value;
}

// [-]days, or [-][days.]hh:mm[:ss[.fraction]].
Duration StandardForm(std::string_view original, std::string_view text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  const std::size_t daysStart = at;
  std::int64_t days = 0;
  while (at < text.size() && IsDigit(text[at])) {
    days = days * 10 + (text[at++] - '0');
    // Tested after each digit, so a long run of digits is refused before the next multiplication
    // could overflow.
    if (days > kMaxTicks / kTicksPerDay) Refuse(original, "it is too long");
  }
  const bool hadDays = at > daysStart;
  std::int64_t ticks = 0;
  if (at == text.size()) {
    if (!hadDays) Refuse(original, "it is no duration");
    ticks = days * kTicksPerDay;
  } else {
    // A point after the days, or no days: hh:mm follows.
    std::size_t clock = at;
    // The digits read so far are days before a point but hours before a colon. In "1.02:30" they
    // stay 1 day and reading goes on after the point; in "02:30" reading returns to the first
    // digit, and days is cleared so that the 2 does not count twice.
    if (hadDays && text[at] == '.') {
      clock = at + 1;
    } else if (hadDays && text[at] == ':') {
      clock = daysStart;  // the digits were the hours
      days = 0;
    } else {
      Refuse(original, "it is no duration");
    }
    at = clock;
    const auto hours = Field(text, at, 23);
    if (!hours || at >= text.size() || text[at++] != ':') Refuse(original, "it is no duration");
    const auto minutes = Field(text, at, 59);
    if (!minutes) Refuse(original, "it is no duration");
    std::int64_t seconds = 0, fraction = 0;
    if (at < text.size() && text[at] == ':') {
      ++at;
      const auto ss = Field(text, at, 59);
      if (!ss) Refuse(original, "it is no duration");
      seconds = *ss;
      if (at < text.size() && text[at] == '.') {
        ++at;
        // The weight of the next digit, a tenth of the one before: ".5" adds 5 * 1,000,000 ticks,
        // half a second. Seven digits reach a single tick; an eighth stays unread and is refused
        // by the end check.
        std::int64_t scale = kTicksPerSecond;
        int digits = 0;
        while (at < text.size() && IsDigit(text[at]) && digits < 7) {
          scale /= 10;
          fraction += (text[at++] - '0') * scale;
          ++digits;
        }
        if (digits == 0) Refuse(original, "it is no duration");
      }
    }
    if (at != text.size()) Refuse(original, "it is no duration");
    const std::int64_t dayPart = days * kTicksPerDay;
    const std::int64_t clockPart =
        ((*hours * 60 + *minutes) * 60 + seconds) * kTicksPerSecond + fraction;
    // Compared by subtraction because the sum itself could overflow on the last permitted day.
    if (dayPart > kMaxTicks - clockPart) Refuse(original, "it is too long");
    ticks = dayPart + clockPart;
  }
  // The sign covers days and clock together: "-1.12:00" is minus 36 hours, not minus a day plus 12
  // hours.
  return Duration(negative ? -ticks : ticks);
}

}  // namespace

// The text is moved into its member first and Parse reads it from there, which relies on
// _timeSpanText being declared before _timeSpan.
SerializableTimeSpan::SerializableTimeSpan(std::string text)
    : _timeSpanText(std::move(text)), _timeSpan(Parse(_timeSpanText)) {}

SerializableTimeSpan::SerializableTimeSpan(Duration duration)
    : _timeSpanText(StandardText(duration)), _timeSpan(duration) {}

void SerializableTimeSpan::SetTimeSpanText(std::string text) {
  // Parsed before either member is assigned, so a throw leaves the old pair intact.
  _timeSpan = Parse(text);
  _timeSpanText = std::move(text);
}

void SerializableTimeSpan::SetTimeSpan(Duration duration) {
  _timeSpan = duration;
  _timeSpanText = StandardText(duration);
}

Duration SerializableTimeSpan::Parse(std::string_view original) {
  std::string lower;
  for (char c : original) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  // A view into `lower`, which must stay alive until the reading is done; `original` is kept for
  // the error message.
  const std::string_view text = TrimAny(lower, " \t\n\v\f\r");
  if (text.empty()) return Duration(0);
  // The units, tried in this order.
  constexpr struct {
    char suffix;
    double milliseconds;
  } kUnits[] = {{'d', 86'400'000.0}, {'h', 3'600'000.0}, {'m', 60'000.0}, {'s', 1'000.0}};
  for (const auto& unit : kUnits) {
    if (text.back() != unit.suffix) continue;
    // The closing zero only ends the array when it turns into a string_view. Blanks go together
    // with the letter, so "12 h" leaves "12".
    const char strip[] = {' ', '\t', '\n', '\v', '\f', '\r', unit.suffix, '\0'};
    return Units(original, TrimAny(text, strip), unit.milliseconds);
  }
  return StandardForm(original, text);
}

std::string SerializableTimeSpan::StandardText(Duration duration) {
  const std::int64_t ticks = duration.count();
  // The magnitude as unsigned: the most negative duration has no positive twin.
  const std::uint64_t magnitude =
      ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
  const std::uint64_t perSecond = kTicksPerSecond;
  const std::uint64_t days = magnitude / kTicksPerDay;
  const std::uint64_t inDay = magnitude % kTicksPerDay;
  const std::uint64_t seconds = inDay / perSecond;
  const std::uint64_t fraction = inDay % perSecond;
  // Ample room: the longest result, a negative one with eight digits of days and a fraction, takes
  // 26 characters.
  char text[64];
  int length = std::snprintf(text, sizeof text, "%s", ticks < 0 ? "-" : "");
  if (days > 0)
    length += std::snprintf(text + length, sizeof text - length, "%llu.",
                            static_cast<unsigned long long>(days));
  length += std::snprintf(text + length, sizeof text - length, "%02llu:%02llu:%02llu",
                          static_cast<unsigned long long>(seconds / 3600),
                          static_cast<unsigned long long>(seconds / 60 % 60),
                          static_cast<unsigned long long>(seconds % 60));
  // Padded to seven digits so that the place values survive: 5 ticks give ".0000005", and half a
  // second gives ".5000000".
  if (fraction > 0) {
    std::snprintf(text + length, sizeof text - length, ".%07llu",
                  static_cast<unsigned long long>(fraction));
  }
  return text;
}

}  // namespace Vantorel::LocalNotifications
