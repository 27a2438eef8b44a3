// How sharp the browser draws (canvas pixels per CSS pixel) and the figures it gives of how
// it keeps up.

#include <gtest/gtest.h>

#include "web/CanvasPixels.h"
#include "web/FrameStats.h"

namespace {

using web::CanvasPixels;
using web::PixelsSetting;

// Frames drawn `interval` seconds apart for `seconds`.
void Draw(CanvasPixels& pixels, double seconds, double interval) {
  const int frames = static_cast<int>(seconds / interval + 0.5);
  for (int i = 0; i < frames; ++i) pixels.FrameDrawn(interval);
}

TEST(CanvasPixels, AtMostTwoPerCssPixelAndEitherWhenForced) {
  struct Case {
    PixelsSetting setting;
    double deviceRatio;
    double ratio;
  };
  const Case cases[] = {
      {PixelsSetting::Auto, 1.0, 1.0}, {PixelsSetting::Auto, 1.5, 1.5},
      {PixelsSetting::Auto, 2.0, 2.0}, {PixelsSetting::Auto, 3.0, 2.0},
      {PixelsSetting::Auto, 0.5, 1.0}, {PixelsSetting::One, 3.0, 1.0},
      {PixelsSetting::One, 1.0, 1.0},  {PixelsSetting::Two, 1.0, 2.0},
      {PixelsSetting::Two, 3.0, 2.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(CanvasPixels(c.setting).Ratio(c.deviceRatio), c.ratio)
        << static_cast<int>(c.setting) << " at " << c.deviceRatio;
  }
}

TEST(CanvasPixels, DropsToOneWhenFramesKeepRunningLong) {
  const double settle = CanvasPixels::kSettling, window = CanvasPixels::kWindow;
  // Slow frames while the game starts up count for nothing.
  CanvasPixels pixels;
  Draw(pixels, settle, 0.2);
  Draw(pixels, window * 3, 1.0 / 60.0);
  EXPECT_FALSE(pixels.Dropped());
  EXPECT_DOUBLE_EQ(pixels.Ratio(3.0), 2.0);
  // One long second is a hiccup; two in a row are the game's pace.
  Draw(pixels, window, 1.0 / 30.0);
  Draw(pixels, window, 1.0 / 60.0);
  EXPECT_FALSE(pixels.Dropped());
  Draw(pixels, window * 2.5, 1.0 / 30.0);
  EXPECT_TRUE(pixels.Dropped());
  EXPECT_DOUBLE_EQ(pixels.Ratio(3.0), 1.0);
  // It stays dropped for the visit, but a forced setting still holds.
  Draw(pixels, window * 5, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(pixels.Ratio(3.0), 1.0);
  pixels.SetSetting(PixelsSetting::Two);
  EXPECT_DOUBLE_EQ(pixels.Ratio(3.0), 2.0);
}

// However slow the phone, the drop comes within the same few seconds of its frames (the
// settling second and two long ones), not after a count of frames that a slow one takes long
// to draw.
TEST(CanvasPixels, ASlowGameDropsWithinSecondsAtAnyFrameRate) {
  const double soon = 3.5;  // seconds
  for (const double framesASecond : {8.0, 15.0, 25.0, 35.0}) {
    CanvasPixels pixels;
    Draw(pixels, soon, 1.0 / framesASecond);
    EXPECT_TRUE(pixels.Dropped()) << framesASecond << " frames a second";
  }
}

TEST(CanvasPixels, APageInTheBackgroundIsNoLongFrame) {
  CanvasPixels pixels;
  Draw(pixels, CanvasPixels::kSettling, 1.0 / 60.0);
  Draw(pixels, CanvasPixels::kWindow * 4 * 60, 5.0);  // gaps: the page hidden, a stall
  EXPECT_FALSE(pixels.Dropped());
  // Just under the limit keeps it sharp.
  Draw(pixels, CanvasPixels::kWindow * 4, CanvasPixels::kLongFrame * 0.95);
  EXPECT_FALSE(pixels.Dropped());
}

TEST(FrameStats, FramesASecondAndTheMeanStepAndDrawTimes) {
  web::FrameStats stats;
  EXPECT_EQ(stats.FramesPerSecond(), 0.0);
  // 30 frames a second, each with two steps of 2 ms and a drawing of 5 ms.
  double now = 10.0;
  for (int frame = 0; frame < 40; ++frame) {
    stats.Stepped(0.002);
    stats.Stepped(0.002);
    stats.Drawn(now, 0.005);
    now += 1.0 / 30.0;
  }
  EXPECT_EQ(stats.FramesDrawn(), 40u);
  EXPECT_NEAR(stats.FramesPerSecond(), 30.0, 0.01);
  EXPECT_NEAR(stats.StepMs(), 2.0, 0.01);
  EXPECT_NEAR(stats.DrawMs(), 5.0, 0.01);
  // After a pause the figures start over from the next frame, not from before it.
  stats.Restart();
  now += 30.0;
  for (int frame = 0; frame < 80; ++frame) {
    stats.Stepped(0.001);
    stats.Drawn(now, 0.003);
    now += 1.0 / 60.0;
  }
  EXPECT_NEAR(stats.FramesPerSecond(), 60.0, 0.01);
  EXPECT_NEAR(stats.StepMs(), 1.0, 0.01);
  EXPECT_NEAR(stats.DrawMs(), 3.0, 0.01);
}

}  // namespace
