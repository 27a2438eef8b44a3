#pragma once
// The window's and the browser's clock: real time in, a count of fixed 60 Hz game steps out.
// A long frame (a stall, a window being dragged, a tab the page did not hear go away) counts
// as kLongestFrame at most, and at most kMostSteps steps run before the next frame is drawn;
// time beyond that is dropped, so a slow machine plays the game slower instead of falling
// ever further behind.

#include "engine/core/Time.h"

namespace zx {

class FrameClock {
 public:
  static constexpr double kStep = eng::Time::kStepSeconds;  // the game's one fixed step
  static constexpr double kLongestFrame = 0.25;
  static constexpr int kMostSteps = 4;

  explicit FrameClock(double now = 0.0) { Restart(now); }

  // Real time is now `now` seconds: how many steps to run (0 .. kMostSteps).
  int Advance(double now);
  // Forgets the time since the last call (after a pause): counting starts again at `now`.
  void Restart(double now);
  // How long until the next step is due.
  double UntilNextStep() const;

 private:
  double last_ = 0.0;
  double pending_ = 0.0;  // real time not yet stepped
};

}  // namespace zx
