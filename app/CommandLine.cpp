/*
 * Turns the program's arguments into an Options value plus an error text that is empty on success.
 * ParseCommandLine walks the arguments from left to right and stops at the first bad flag or
 * value, so the options may then be only partly filled and callers must look at the error before
 * using them. Numbers go through ParseCount and sizes through ParseResolution, while named values
 * go to the parsers of the engine and platform. Rules about which flags may be combined are
 * checked after the walk, so the order of flags does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "app/Quoted.h"
#include "engine/core/Time.h"

#include "platform/backend/CloudBackend.h"

namespace zx {
namespace {

// Upper limit for --max-run-seconds, taken from the engine's clock so that the two cannot drift
// apart. The error text below calls this limit a day in words, so that wording depends on the
// constant.
constexpr std::uint64_t kMostRunSeconds = static_cast<std::uint64_t>(eng::Time::kMostSeconds);

// Accepts decimal digits only: from_chars takes no leading space or plus sign, nor a minus sign
// for an unsigned type. A number too large for 64 bits fails through ec. For "12x" the result is
// false although out already holds 12, so callers must ignore out on failure.
bool ParseCount(const std::string& text, std::uint64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Success needs both halves: ec rules out a missing or overflowing number, and ptr at the end
  // rules out leftover text.
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a whole number. A missing side, as in "x720", fails as an empty count. On failure out is
// left untouched.
bool ParseResolution(const std::string& text, Resolution& out) {
  constexpr std::uint64_t kMostPixels = 16384;
  const auto x = text.find('x');
  std::uint64_t w = 0, h = 0;
  if (x == std::string::npos || !ParseCount(text.substr(0, x), w) ||
      !ParseCount(text.substr(x + 1), h)) {
    return false;
  }
  // The range is checked while the values are still 64 bits wide, so the casts to int below cannot
  // lose anything.
  if (w == 0 || h == 0 || w > kMostPixels || h > kMostPixels) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// The text is a literal that nothing ties to the parser, so a new flag or accepted value has to be
// added both here and in ParseCommandLine.
const char* UsageText() {
  return "usage: zephyrax [--headless] [--data-dir DIR] [--seed N] [--script FILE] [--frames N]\n"
         "                [--dump FILE] [--record FILE] [--platform desktop|android|ios]\n"
         "                [--backend-status NAME] [--remote-config FILE] [--now ISO-8601]\n"
         "                [--screenshot FILE] [--resolution WxH] [--fullscreen]\n"
         "                [--ads fill|no-fill|load-error|show-error|no-revenue]\n"
         "                [--store-review ok|request-error|launch-error]\n"
         "                [--autopilot [--runs N] [--max-run-seconds S]] [--bench-frames N]\n"
         "       zephyrax --notifications [--data-dir DIR] [--now ISO-8601]\n"
         "backend statuses: available, missing, outdated, updating, disabled, no-permission,\n"
         "                  invalid, other\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // This refers to the flag's own element, so it still names the flag after value() has moved i
    // on, which the error messages rely on.
    const std::string& flag = args[i];
    // Fetches the argument after the flag and steps i past it, so the loop does not read it as a
    // flag. The text is taken as it is, even when it starts with dashes. On false the error is
    // already set and the caller only has to return.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--data-dir") {
      if (!value(v)) return result;
      // An empty argument can be passed by a shell, so it is refused here instead of becoming an
      // empty path.
      if (v.empty()) {
        result.error = "--data-dir needs the name of a folder";
        return result;
      }
      o.dataDir = v;
    } else if (flag == "--script") {
      if (!value(v)) return result;
      o.script = v;
    } else if (flag == "--dump") {
      if (!value(v)) return result;
      o.dump = v;
    } else if (flag == "--record") {
      if (!value(v)) return result;
      o.record = v;
    } else if (flag == "--seed" || flag == "--frames") {
      if (!value(v)) return result;
      std::uint64_t n = 0;
      if (!ParseCount(v, n)) {
        result.error = flag + " takes a whole number, not " + Quoted(v);
        return result;
      }
      (flag == "--seed" ? o.seed : o.frames) = n;
    } else if (flag == "--platform") {
      if (!value(v)) return result;
      // The name "web" is turned away before ParsePlatform is asked, which keeps the accepted
      // names equal to those in the message.
      if (v == "web" || !eng::ParsePlatform(v, o.platform)) {
        result.error = "--platform takes desktop, android or ios, not " + Quoted(v);
        return result;
      }
    } else if (flag == "--backend-status") {
      if (!value(v)) return result;
      // Parsed only to check the name: the status is dropped and the text itself is stored.
      plat::DependencyStatus status;
      if (!plat::ParseDependencyStatus(v, status)) {
        result.error = "--backend-status: unknown status " + Quoted(v);
        return result;
      }
      o.backendStatus = v;
    } else if (flag == "--ads") {
      if (!value(v)) return result;
      if (!plat::ParseAdBehaviour(v, o.ads)) {
        result.error = "--ads takes fill, no-fill, load-error, show-error or no-revenue, not \"" +
                       v + "\"";
        return result;
      }
    } else if (flag == "--store-review") {
      if (!value(v)) return result;
      if (!plat::ParseStoreReviewBehaviour(v, o.storeReview)) {
        result.error =
            "--store-review takes ok, request-error or launch-error, not \"" + v + "\"";
        return result;
      }
    } else if (flag == "--remote-config") {
      if (!value(v)) return result;
      o.remoteConfig = v;
    } else if (flag == "--now") {
      if (!value(v)) return result;
      o.now = eng::ParseUtcTime(v);
      // The parse result goes straight into the option, so an empty optional here means the text
      // was not a valid time.
      if (!o.now) {
        result.error = "--now takes a UTC time such as 2025-03-01T12:00:00Z (years 1970 to "
                       "2199), not " + Quoted(v);
        return result;
      }
    } else if (flag == "--screenshot") {
      if (!value(v)) return result;
      o.screenshot = v;
    } else if (flag == "--resolution") {
      if (!value(v)) return result;
      Resolution r;
      if (!ParseResolution(v, r)) {
        result.error = "--resolution takes WIDTHxHEIGHT in pixels (1 to 16384), e.g. 1280x720, "
                       "not " + Quoted(v);
        return result;
      }
      o.resolution = r;
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--notifications") {
      o.notifications = true;
    } else if (flag == "--autopilot") {
      o.autopilot = true;
    } else if (flag == "--runs" || flag == "--max-run-seconds" || flag == "--bench-frames") {
      if (!value(v)) return result;
      std::uint64_t n = 0;
      // Zero is refused, so a benchFrames that is set holds at least 1.
      if (!ParseCount(v, n) || n == 0) {
        result.error = flag + " takes a whole number above 0, not " + Quoted(v);
        return result;
      }
      if (flag == "--max-run-seconds" && n > kMostRunSeconds) {
        result.error = "--max-run-seconds takes at most " + std::to_string(kMostRunSeconds) +
                       " (a day), not " + Quoted(v);
        return result;
      }
      // benchFrames is an optional while runs and maxRunSeconds are plain integers, so only those
      // two can share the conditional assignment below.
      if (flag == "--bench-frames") {
        o.benchFrames = n;
      } else {
        (flag == "--runs" ? o.runs : o.maxRunSeconds) = n;
      }
    } else {
      result.error = "unknown flag " + Quoted(flag);
      return result;
    }
  }
  // The autopilot plays by itself; a script would fight it for the controls.
  if (o.autopilot && o.script) result.error = "--autopilot and --script exclude each other";
  // The timed frames are played as fast as they go, by the game alone or by the autopilot.
  if (o.benchFrames && (o.script || o.frames || o.screenshot)) {
    // Each check in this closing part overwrites the error of an earlier one. With --autopilot,
    // --script and --bench-frames together, only this message is left.
    result.error = "--bench-frames excludes --script, --frames and --screenshot";
  }
  // Screenshots and full screen are the window's.
  if (o.screenshot && (o.headless || o.autopilot)) {
    result.error = "--screenshot needs the window (no --headless, no --autopilot)";
  } else if (o.screenshot && !o.frames && !o.script) {
    // Played by hand the window runs until it is closed: the shot needs an end to be of.
    result.error = "--screenshot needs --frames N or a --script (the shot is of the last frame)";
  }
  if (o.fullscreen && (o.headless || o.autopilot)) {
    result.error = "--fullscreen needs the window (no --headless, no --autopilot)";
  }
  return result;
}

}  // namespace zx
