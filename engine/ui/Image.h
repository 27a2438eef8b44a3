#pragma once
// A rect drawn in a colour, optionally with a texture or sprite named by text, and filled
// to a fraction along a direction (a bar's fill, a radial-free progress indicator).

#include <cstdint>
#include <string>

#include "engine/ui/PixelRect.h"
#include "engine/ui/UiGraphic.h"

namespace eng {

// Which edge a fill (of an image or a bar) grows from. "Bottom" is the screen's bottom.
enum class FillDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Image : public UiGraphic {
 public:
  std::string sprite;  // the texture or sprite to draw; empty: a plain colour
  FillDirection fillDirection = FillDirection::LeftToRight;

  // How much of the rect is drawn, 0..1 (1: all of it). Out-of-range values are clamped,
  // and a value that is not a number reads as 0.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // The part of `rect` that the fill covers.
  PixelRect FilledRect(const PixelRect& rect) const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace eng
