#pragma once
// How many canvas pixels the game draws for each CSS pixel of the page. A phone's screen
// has two to four: up to two keep text and edges sharp, more only cost its GPU. In the
// automatic setting the game starts sharp and drops to one for the rest of the visit when
// its frames keep running long; the player can force either (web/browser.js reads the
// setting: ?pixels=1x or 2x, kept in local storage).

#include <algorithm>

namespace web {

enum class PixelsSetting { Auto = 0, One = 1, Two = 2 };

class CanvasPixels {
 public:
  static constexpr double kMost = 2.0;
  // Frames that run this long on average (under 40 a second)...
  static constexpr double kLongFrame = 1.0 / 40.0;
  // ...over a second of frames, twice in a row, are too long to keep drawing sharp. Counted in
  // seconds, not frames: a phone at 10 frames a second drops as soon as one at 35.
  static constexpr double kWindow = 1.0;
  static constexpr int kLongWindows = 2;
  // Longer gaps are the page in the background or a stall, not the game's pace.
  static constexpr double kGap = 0.25;
  // The first second builds the scene and warms the GPU up: it says nothing of the ride.
  static constexpr double kSettling = 1.0;

  explicit CanvasPixels(PixelsSetting setting = PixelsSetting::Auto) : setting_(setting) {}

  void SetSetting(PixelsSetting setting) { setting_ = setting; }
  PixelsSetting Setting() const { return setting_; }
  bool Dropped() const { return dropped_; }

  // Canvas pixels per CSS pixel on a screen of `devicePixelRatio`.
  double Ratio(double devicePixelRatio) const {
    switch (setting_) {
      case PixelsSetting::One: return 1.0;
      case PixelsSetting::Two: return kMost;
      case PixelsSetting::Auto: break;
    }
    return dropped_ ? 1.0 : std::clamp(devicePixelRatio, 1.0, kMost);
  }

  // The time from the last drawn frame to this one, in seconds.
  void FrameDrawn(double interval) {
    if (dropped_ || interval > kGap || interval <= 0.0) return;
    if (settled_ < kSettling) {
      settled_ += interval;
      return;
    }
    total_ += interval;
    ++frames_;
    if (total_ < kWindow) return;
    const bool longWindow = total_ / frames_ > kLongFrame;
    longWindows_ = longWindow ? longWindows_ + 1 : 0;
    if (longWindows_ >= kLongWindows) dropped_ = true;
    total_ = 0.0;
    frames_ = 0;
  }

 private:
  PixelsSetting setting_;
  bool dropped_ = false;
  double settled_ = 0.0;  // seconds of frames seen while settling
  int frames_ = 0;
  int longWindows_ = 0;
  double total_ = 0.0;
};

}  // namespace web
