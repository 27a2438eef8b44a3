#pragma once
// Moments of the wall clock written as text: ISO 8601 in UTC ("2025-03-01T12:00:00Z") for
// files and the command line, and the device's local time for people to read.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using WallTime = std::chrono::system_clock::time_point;

// "YYYY-MM-DDTHH:MM:SS", optionally with a fraction of a second and a final "Z"; years 1970
// to 2199 (the clock's range, with room for the delays added to it). None for any other text.
std::optional<WallTime> ParseUtcTime(std::string_view text);
// "YYYY-MM-DDTHH:MM:SSZ", with ".mmm" milliseconds when the moment has any (the rest of the
// second is dropped).
std::string FormatUtcTime(WallTime moment);
// The same moment on the device's local clock, with its offset: "2025-03-01T13:00:00+01:00".
std::string FormatLocalTime(WallTime moment);

}  // namespace eng
