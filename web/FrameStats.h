#pragma once
// How the browser keeps up, second by second: frames drawn a second, and the mean time of
// one step of the game and of drawing one frame (the CPU's share: the GPU works on after).
// The page's status shows the last whole second's figures (web/browser.js).

#include <cstdint>

namespace web {

class FrameStats {
 public:
  // A step of the game took `seconds`.
  void Stepped(double seconds) {
    stepTotal_ += seconds;
    ++steps_;
  }
  // A frame was drawn at `now` (seconds), its drawing having taken `seconds`.
  void Drawn(double now, double seconds) {
    ++drawn_;
    if (windowStart_ < 0.0) {
      windowStart_ = now;
      return;
    }
    ++frames_;
    drawTotal_ += seconds;
    const double span = now - windowStart_;
    if (span < 1.0) return;
    framesPerSecond_ = frames_ / span;
    stepMs_ = steps_ ? stepTotal_ / steps_ * 1000.0 : 0.0;
    drawMs_ = drawTotal_ / frames_ * 1000.0;
    windowStart_ = now;
    frames_ = steps_ = 0;
    stepTotal_ = drawTotal_ = 0.0;
  }
  // After a pause (the page hidden) the next second starts afresh.
  void Restart() {
    windowStart_ = -1.0;
    frames_ = steps_ = 0;
    stepTotal_ = drawTotal_ = 0.0;
  }

  std::uint64_t FramesDrawn() const { return drawn_; }
  double FramesPerSecond() const { return framesPerSecond_; }
  double StepMs() const { return stepMs_; }
  double DrawMs() const { return drawMs_; }

 private:
  std::uint64_t drawn_ = 0;
  double windowStart_ = -1.0;
  int frames_ = 0;
  int steps_ = 0;
  double stepTotal_ = 0.0;
  double drawTotal_ = 0.0;
  double framesPerSecond_ = 0.0;
  double stepMs_ = 0.0;
  double drawMs_ = 0.0;
};

}  // namespace web
