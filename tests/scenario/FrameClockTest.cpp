// The frame clock of the window and the browser: fixed 60 Hz steps from real time, with a
// clamp on long frames.
#include <gtest/gtest.h>

#include "app/FrameClock.h"

namespace {

using zx::FrameClock;

TEST(FrameClock, OneStepPerSixtiethOfASecond) {
  FrameClock clock(100.0);
  int total = 0;
  for (int frame = 1; frame <= 600; ++frame) {
    const int steps = clock.Advance(100.0 + frame / 60.0);
    EXPECT_EQ(steps, 1) << "frame " << frame;
    total += steps;
  }
  EXPECT_EQ(total, 600);
}

TEST(FrameClock, FastFramesWaitAndSlowFramesCatchUp) {
  FrameClock clock;
  // 144 frames a second: a step every 2 or 3 frames, 60 steps a second all the same.
  int total = 0;
  for (int frame = 1; frame <= 144; ++frame) {
    const int steps = clock.Advance(frame / 144.0);
    EXPECT_LE(steps, 1);
    total += steps;
  }
  EXPECT_EQ(total, 60);
  EXPECT_GT(clock.UntilNextStep(), 0.0);
  EXPECT_LE(clock.UntilNextStep(), FrameClock::kStep);
  // 20 frames a second: three steps a frame.
  for (int frame = 1; frame <= 20; ++frame) EXPECT_EQ(clock.Advance(1.0 + frame / 20.0), 3);
}

TEST(FrameClock, ALongFrameRunsAFewStepsAndDropsTheRest) {
  FrameClock clock;
  EXPECT_EQ(clock.Advance(2.0), FrameClock::kMostSteps);  // a two-second stall
  EXPECT_LE(clock.Advance(2.0 + 1.0 / 60.0), 1);          // no backlog left to catch up
  EXPECT_EQ(clock.Advance(2.0 + 2.0 / 60.0), 1);
  EXPECT_EQ(clock.Advance(1.0), 0);  // the clock went back: no time passed
  EXPECT_EQ(clock.Advance(1.0 + 1.0 / 60.0), 1);
}

TEST(FrameClock, ARestartForgetsThePause) {
  FrameClock clock;
  clock.Advance(0.01);
  clock.Restart(50.0);  // back from the background fifty seconds later
  EXPECT_EQ(clock.Advance(50.0), 0);
  EXPECT_EQ(clock.UntilNextStep(), FrameClock::kStep);
  EXPECT_EQ(clock.Advance(50.0 + 1.0 / 60.0), 1);
}

}  // namespace
