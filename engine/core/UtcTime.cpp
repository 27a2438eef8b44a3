/*
 * Turns wall-clock moments into ISO 8601 text and back. Parsing moves one cursor through the text
 * with two small readers that stop at the first mismatch, then checks the ranges before it builds
 * the time point. UTC formatting splits a moment into day, clock and milliseconds by rounding
 * down. Local formatting goes through the C library and falls back to the UTC form when that
 * cannot represent the moment.
 */
#include "engine/core/UtcTime.h"

#include <cstdio>
#include <ctime>
#include <limits>

namespace eng {
namespace {

using namespace std::chrono;

// Reads exactly `digits` decimal digits at `at`, moving past them.
bool ReadDigits(std::string_view text, std::size_t& at, int digits, int& out) {
  // Checked up front, so the loop's reads stay inside the text.
  if (at + static_cast<std::size_t>(digits) > text.size()) return false;
  out = 0;
  for (int i = 0; i < digits; ++i) {
    const char c = text[at++];
    // Signs and spaces fail here too. `at` and `out` are then left part-way, so the caller must
    // give up, as ParseUtcTime does.
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<WallTime> ParseUtcTime(std::string_view text) {
  std::size_t at = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadDigits(text, at, 4, y) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, mo) ||
      !Expect(text, at, '-') || !ReadDigits(text, at, 2, d) || !Expect(text, at, 'T') ||
      !ReadDigits(text, at, 2, h) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, mi) ||
      !Expect(text, at, ':') || !ReadDigits(text, at, 2, s)) {
    return std::nullopt;
  }
  // A fraction of a second, to the microsecond (further digits are dropped).
  microseconds fraction{0};
  if (at < text.size() && text[at] == '.') {
    ++at;
    const std::size_t first = at;
    long long micros = 0;
    int kept = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      if (kept < 6) {
        micros = micros * 10 + (text[at] - '0');
        ++kept;
      }
    }
    // A point with no digit after it is refused.
    if (at == first) return std::nullopt;
    // Pads to six digits: ".5" has micros 5 and one digit kept, and becomes 500000.
    for (; kept < 6; ++kept) micros *= 10;
    fraction = microseconds(micros);
  }
  if (at < text.size() && text[at] == 'Z') ++at;
  // Trailing text is refused, including an offset such as "+01:00".
  if (at != text.size()) return std::nullopt;

  const year_month_day date{year(y), month(static_cast<unsigned>(mo)),
                            day(static_cast<unsigned>(d))};
  // date.ok() catches days a month lacks, such as 2025-02-29; a leap second written as 60 is
  // refused as well.
  if (y < 1970 || y > 2199 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
  return time_point_cast<system_clock::duration>(sys_days(date) + hours(h) + minutes(mi) +
                                                 seconds(s) + fraction);
}

std::string FormatUtcTime(WallTime moment) {
  // Rounds towards the past, not towards zero: half a second before 1970 gives whole = -1 s and
  // 500 ms, so the parts below are never negative.
  const auto whole = floor<seconds>(moment);
  const auto millis = duration_cast<milliseconds>(moment - whole).count();
  const auto dayStart = floor<days>(whole);
  const year_month_day date(dayStart);
  const hh_mm_ss<seconds> clock(whole - dayStart);
  char text[32];
  const int length = std::snprintf(
      text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<int>(clock.seconds().count()));
  if (millis > 0) {
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
  } else {
    std::snprintf(text + length, sizeof text - length, "Z");
  }
  return text;
}

std::string FormatLocalTime(WallTime moment) {
  // Beyond what the C library's time counts (a 32-bit time_t ends in 2038): UTC, rightly.
  const auto since = floor<std::chrono::seconds>(moment).time_since_epoch().count();
  if (since > std::numeric_limits<std::time_t>::max() ||
      since < std::numeric_limits<std::time_t>::min()) {
    return FormatUtcTime(moment);
  }
  const std::time_t seconds = system_clock::to_time_t(floor<std::chrono::seconds>(moment));
  std::tm parts{};
  if (!::localtime_r(&seconds, &parts)) return FormatUtcTime(moment);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &parts);
  // strftime writes the offset as +0100; ISO 8601's extended form has a colon.
  std::string result = text;
  // The size check keeps end() - 2 inside the string; the colon lands between the offset's hours
  // and minutes.
  if (result.size() >= 5) result.insert(result.end() - 2, ':');
  return result;
}

}  // namespace eng
