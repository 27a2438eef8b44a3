/*
 * Times a fixed number of frames once the menu is up and prints medians, 99th percentiles and the
 * frame rate. RunFrameBench wraps the caller's play function in one closure that waits for the
 * menu, tracks the slowest frames until then and records those after it. Either a plain loop or
 * the autopilot drives that closure until the count is reached or the game quits. Times are held
 * in seconds and scaled only when printed.
 */
#include "app/FrameBench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/Controls.h"
#include "app/GameSession.h"
#include "engine/core/Time.h"
#include "game/run/GameManager.h"

namespace zx {
namespace {

constexpr double kToMenuSeconds = 30.0;  // boot and loading, as the autopilot allows

// The screen state alone is not enough: the menu counts as reached only once its store control can
// be used.
bool OnTheMenu(GameSession& session) {
  return GameManager::fakescene == Fakescene::menu &&
         FindControl(session.Engine(), "SetFakeSceneStore").usable;
}

// The value below which `share` of the figures lie (nearest rank).
double Percentile(std::vector<double>& values, double share) {
  if (values.empty()) return 0.0;
  // Rounds to a position in the sorted order: 101 values with a share of 0.99 give rank 99, and
  // four values with 0.5 give 1.5, rounded up to rank 2, the third smallest.
  const auto rank =
      static_cast<std::size_t>(std::llround(share * static_cast<double>(values.size() - 1)));
  // Puts only the ranked value in its sorted place, which is cheaper than a full sort but shuffles
  // the caller's vector.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                   values.end());
  return values[rank];
}

}  // namespace

// Seconds on a clock that never runs backwards. Its starting point is arbitrary, so only
// differences between two readings mean anything.
double BenchClock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

FrameBench::FrameBench(std::uint64_t frames) : frames_(frames) {
  // Room is set aside up front so that storing this many times needs no reallocation amid the
  // timed frames.
  times_.reserve(static_cast<std::size_t>(frames));
}

void FrameBench::Print(std::FILE* out, const char* mode) const {
  std::fprintf(out, "bench-frames: %s, %zu frames (microseconds, median / 99th percentile):",
               mode, times_.size());
  const struct {
    const char* name;
    double (*of)(const FrameTimes&);
  } parts[] = {{"frame", [](const FrameTimes& t) { return t.Total(); }},
               {"step", [](const FrameTimes& t) { return t.step; }},
               {"ui", [](const FrameTimes& t) { return t.ui; }},
               {"draw", [](const FrameTimes& t) { return t.draw; }},
               {"present", [](const FrameTimes& t) { return t.present; }}};
  // Scratch space refilled from times_ for each part, since Percentile reorders it.
  std::vector<double> values(times_.size());
  for (const auto& part : parts) {
    std::transform(times_.begin(), times_.end(), values.begin(), part.of);
    // Headless has no UI, draw or present to show.
    if (std::all_of(values.begin(), values.end(), [](double v) { return v == 0.0; })) continue;
    const double median = Percentile(values, 0.5);
    const double p99 = Percentile(values, 0.99);
    std::fprintf(out, "%s %s %.1f / %.1f", &part != parts ? "," : "", part.name, median * 1e6,
                 p99 * 1e6);
  }
  // The rate comes from the summed frame times: 100 frames taking 0.5 seconds in all give 200
  // steps per second.
  double total = 0.0;
  for (const FrameTimes& t : times_) total += t.Total();
  std::fprintf(out, "; %.0f steps per second\n",
               total > 0.0 ? static_cast<double>(times_.size()) / total : 0.0);
}

namespace {

// The start's first frame, and the longest frame and step on the way to the menu (the
// scenes' loads; the step holds the sounds made ahead of their first play).
struct StartFrames {
  std::optional<FrameTimes> first;
  FrameTimes longest;
  std::uint64_t longestAt = 0;  // 1 for the first frame
  double longestStep = 0.0;
  std::uint64_t longestStepAt = 0;
};

void PrintStart(std::FILE* out, const char* mode, const StartTimes& start,
                const StartFrames& frames) {
  // The caller must have played at least one frame, as the optional is read unchecked.
  const FrameTimes& first = *frames.first;
  std::fprintf(out, "bench-frames: %s start (milliseconds):", mode);
  // A window time of zero stands for a start without a window, so its figures are left out here
  // and below.
  if (start.window > 0.0) {
    std::fprintf(out, " window and GL context %.1f, renderer %.1f,", start.window * 1e3,
                 start.renderer * 1e3);
  }
  std::fprintf(out, " game %.1f, first frame %.1f (step %.1f", start.game * 1e3,
               first.Total() * 1e3, first.step * 1e3);
  if (start.window > 0.0) {
    std::fprintf(out, ", ui %.1f, draw %.1f, present %.1f", first.ui * 1e3, first.draw * 1e3,
                 first.present * 1e3);
  }
  std::fprintf(out,
               "), in all %.1f; longest frame to the menu %.1f (frame %llu), longest step %.1f "
               "(frame %llu)\n",
               (start.window + start.renderer + start.game + first.Total()) * 1e3,
               frames.longest.Total() * 1e3, static_cast<unsigned long long>(frames.longestAt),
               frames.longestStep * 1e3, static_cast<unsigned long long>(frames.longestStepAt));
}

}  // namespace

// options.benchFrames must be set. Returns 0, or 1 when the menu never showed or the autopilot
// failed.
int RunFrameBench(GameSession& session, const Options& options, const StartTimes& start,
                  const std::function<FrameTimes()>& play, const char* mode) {
  FrameBench bench(*options.benchFrames);
  StartFrames startFrames;
  bool timing = false;
  std::uint64_t untimed = 0;
  const std::uint64_t toMenu = eng::Time::FramesFor(kToMenuSeconds);
  // One frame; false once the timed frames are done (or the menu never came).
  const auto frame = [&] {
    // Once true this stays true, so timing goes on when the game leaves the menu, and the menu is
    // no longer looked up.
    timing = timing || OnTheMenu(session);
    if (!timing && ++untimed > toMenu) return false;
    const bool menuShown = timing;
    const FrameTimes times = play();
    if (!startFrames.first) startFrames.first = times;
    if (!menuShown && times.Total() > startFrames.longest.Total()) {
      startFrames.longest = times;
      startFrames.longestAt = untimed;
    }
    // Tracked apart from the longest frame, since a frame with a slow draw may not be the one with
    // the slowest step.
    if (!menuShown && times.step > startFrames.longestStep) {
      startFrames.longestStep = times.step;
      startFrames.longestStepAt = untimed;
    }
    if (timing) bench.Record(times);
    return !bench.Done() && !session.Quitting();
  };
  int code = 0;
  if (options.autopilot) {
    AutopilotOptions pilot;
    pilot.runs = options.runs;
    pilot.maxRunSeconds = static_cast<double>(options.maxRunSeconds);
    // The closure refers to the locals above, so frames driven by the autopilot update the same
    // counters. RunAutopilot returns before those locals go away.
    pilot.frame = frame;
    const AutopilotResult result = RunAutopilot(session, pilot, stdout);
    if (!result.ok) {
      std::fprintf(stderr, "zephyrax: autopilot: %s\n", result.error.c_str());
      code = 1;
    }
  } else {
    while (frame()) {
    }
  }
  if (startFrames.first) PrintStart(stdout, mode, start, startFrames);
  // Without the menu nothing was timed, so this ends before Print, whatever the autopilot
  // returned.
  if (!timing) {
    std::fprintf(stderr, "zephyrax: --bench-frames: the menu did not show\n");
    return 1;
  }
  // An early stop is only reported: the frames timed so far are still printed and the exit code
  // stays as it was.
  if (!bench.Done()) {
    std::fprintf(stderr, "zephyrax: --bench-frames: the game stopped after %zu timed frames\n",
                 bench.Recorded());
  }
  bench.Print(stdout, mode);
  return code;
}

}  // namespace zx
