#pragma once
// The engine's clock. The simulation always steps at a fixed 60 Hz, so that a headless run,
// a windowed run and a replay of the same inputs are the same run.

#include <cstdint>

namespace eng {

struct Time {
  static constexpr double kStepSeconds = 1.0 / 60.0;

  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real seconds since start (whole steps)
  float deltaTime = 0.0f;     // scaled seconds of this frame: kStepSeconds * timeScale
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;        // 0 freezes scaled time, delayed calls and routines on it
  std::uint64_t frameCount = 0;  // frames begun since start

  // Begins the next frame.
  void Advance() {
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(kStepSeconds);
    deltaTime = static_cast<float>(kStepSeconds * timeScale);
    unscaledTime += kStepSeconds;
    time += kStepSeconds * timeScale;
  }

  // The longest span that a wait or a time limit of a run may ask for: a day.
  static constexpr double kMostSeconds = 86400.0;

  // Frames needed to cover `seconds` of unscaled time, rounded up. Callers keep `seconds`
  // within 0..kMostSeconds; outside it (or for NaN) the nearest end of that range counts.
  static std::uint64_t FramesFor(double seconds);
};

inline std::uint64_t Time::FramesFor(double seconds) {
  if (!(seconds > 0)) return 0;
  if (seconds > kMostSeconds) seconds = kMostSeconds;
  const double frames = seconds / kStepSeconds;
  auto whole = static_cast<std::uint64_t>(frames);
  if (static_cast<double>(whole) < frames - 1e-9) ++whole;
  return whole;
}

}  // namespace eng
