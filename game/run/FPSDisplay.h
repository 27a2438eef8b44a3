#pragma once
// A frame-rate readout in the debug overlay: the average over each half second.

#include <string>

#include "engine/core/Component.h"

class FPSDisplay : public eng::Component {
 public:
  void OnFrame() override;
  float Shown() const { return shown_; }

 private:
  float sum_ = 0.0f;
  int frames_ = 0;
  float elapsed_ = 0.0f;
  float shown_ = 0.0f;
  std::string text_;
};
