/*
 * Limits an image's fill to a usable fraction and cuts its rect down to that part.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace eng {

void Image::SetFillAmount(float amount) {
  // NaN is the only value unequal to itself; std::clamp would let it through, so it becomes 0
  // here.
  fillAmount_ = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

PixelRect Image::FilledRect(const PixelRect& rect) const {
  PixelRect filled = rect;
  const glm::vec2 size = rect.Size() * fillAmount_;
  switch (fillDirection) {
    case FillDirection::LeftToRight: filled.max.x = rect.min.x + size.x; break;
    case FillDirection::RightToLeft: filled.min.x = rect.max.x - size.x; break;
    case FillDirection::BottomToTop: filled.min.y = rect.max.y - size.y; break;
    case FillDirection::TopToBottom: filled.max.y = rect.min.y + size.y; break;
  }
  return filled;
}

}  // namespace eng
