#include "game/run/FPSDisplay.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/DebugOverlay.h"

void FPSDisplay::OnFrame() {
  const eng::Time& time = GetEngine().GetTime();
  // Time scale over frame time is the frame rate; with the clock frozen (both zero) the
  // real frame time says the same without dividing zero by zero.
  sum_ += time.deltaTime > 0.0f ? time.timeScale / time.deltaTime : 1.0f / time.unscaledDeltaTime;
  ++frames_;
  elapsed_ += time.unscaledDeltaTime;
  if (elapsed_ >= 0.5f) {
    shown_ = sum_ / static_cast<float>(frames_);
    sum_ = 0.0f;
    frames_ = 0;
    elapsed_ = 0.0f;
  }
  // One decimal, written by hand so that no locale can turn the point into a comma.
  const long tenths = std::lround(static_cast<double>(shown_) * 10.0);
  text_ = "FPS: ";
  text_ += std::to_string(tenths / 10);
  text_ += '.';
  text_ += static_cast<char>('0' + tenths % 10);
  // The lower right corner is the one no screen puts a control or a text in.
  const glm::vec2 screen = GetEngine().GetInput().ScreenSize();
  const eng::PixelRect corner{glm::vec2(0.0f), screen - glm::vec2(2.0f)};
  eng::DebugOverlay::Text(GetEngine(), corner, text_, eng::TextAlign::LowerRight);
}
