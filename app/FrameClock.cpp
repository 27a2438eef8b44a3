#include "app/FrameClock.h"

#include <algorithm>

namespace zx {
namespace {

// Sixtieths added up in floating point fall a hair short of a whole step now and then.
constexpr double kSlack = 1e-9;

}  // namespace

int FrameClock::Advance(double now) {
  pending_ += std::clamp(now - last_, 0.0, kLongestFrame);  // a clock going back counts 0
  last_ = now;
  int steps = 0;
  while (pending_ + kSlack >= kStep && steps < kMostSteps) {
    pending_ = std::max(0.0, pending_ - kStep);
    ++steps;
  }
  if (steps == kMostSteps) pending_ = std::min(pending_, kStep - kSlack * 2);
  return steps;
}

void FrameClock::Restart(double now) {
  last_ = now;
  pending_ = 0.0;
}

double FrameClock::UntilNextStep() const { return std::max(0.0, kStep - pending_); }

}  // namespace zx
