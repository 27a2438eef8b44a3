#pragma once
// --bench-frames N: the game played up to the menu, then N frames timed one by one, as fast
// as they go, and what they cost: the median and the 99th percentile of the whole frame and
// of each part (the step, the UI's vertices, the draw, the present), and the steps a second.
// With the autopilot the autopilot plays those frames, but its own thinking between two
// frames is not timed: the figures are the game's.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace zx {

class GameSession;
struct Options;

// Seconds spent in each part of one frame (parts a mode does not have stay 0).
struct FrameTimes {
  double step = 0.0;
  double ui = 0.0;
  double draw = 0.0;
  double present = 0.0;

  double Total() const { return step + ui + draw + present; }
};

// Seconds on a steady clock, for timing the parts.
double BenchClock();

// Seconds the start took, up to the first frame (parts a mode does not have stay 0).
struct StartTimes {
  double window = 0.0;    // the window and its GL context
  double renderer = 0.0;  // the renderer's set-up: shaders, the font, the meshes
  double game = 0.0;      // the game session: the preference store, the engine, the scenes
};

class FrameBench {
 public:
  explicit FrameBench(std::uint64_t frames);

  void Record(const FrameTimes& times) { times_.push_back(times); }
  bool Done() const { return times_.size() >= frames_; }
  std::size_t Recorded() const { return times_.size(); }
  // "bench-frames: MODE, N frames (microseconds, median / 99th percentile): frame .. / ..,
  // step .. / .., ...; S steps per second"
  void Print(std::FILE* out, const char* mode) const;

 private:
  std::uint64_t frames_;
  std::vector<FrameTimes> times_;
};

// Plays `session` with `play` (one frame; returns its parts' times) up to the menu, then the
// timed frames, by itself or, with `--autopilot`, by the autopilot. Prints on stdout what the
// start and the first frame took, then the figures (`mode` names where: "window",
// "headless"). Returns the exit code.
int RunFrameBench(GameSession& session, const Options& options, const StartTimes& start,
                  const std::function<FrameTimes()>& play, const char* mode);

}  // namespace zx
