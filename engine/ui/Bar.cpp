/*
 * Turns requested values, range changes and pointer positions into one stored value and a matching
 * fill. Values and range edits go through Set, which constrains the number, stores it, updates the
 * fill and then fires the event if asked to. A drag first becomes a fraction of the bar's screen
 * rectangle, then a value.
 */
#include "engine/ui/Bar.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Also works for a reversed range: with min 10 and max 0, the value 2.5 gives -7.5 / -10 = 0.75.
float Bar::NormalisedValue() const {
  if (max_ == min_) return 0.0f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

float Bar::Constrain(float value) const {
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  // A value that is not a number would stay so for ever; it reads as the minimum.
  float v = value == value ? std::clamp(value, lo, hi) : min_;
  if (wholeNumbers_) {
    // Rounding can leave the range, hence the second clamp: with max 2.7, 2.6 rounds to 3 and
    // comes back to 2. A range without a whole number, such as 0.2 to 0.8, keeps the unrounded
    // value.
    const float wholeLo = std::ceil(lo);
    const float wholeHi = std::floor(hi);
    if (wholeLo <= wholeHi) v = std::clamp(std::round(v), wholeLo, wholeHi);
  }
  return v;
}

void Bar::Set(float value, bool notify) {
  const float next = Constrain(value);
  const bool changed = next != value_;
  value_ = next;
  // Runs even when the value is unchanged, because a new range alone moves the fill.
  UpdateFill();
  if (changed && notify) onValueChanged.Fire(value_);
}

void Bar::SetMinValue(float min) { SetRange(min, max_); }
void Bar::SetMaxValue(float max) { SetRange(min_, max); }

void Bar::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  Set(value_, true);
}

void Bar::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Bar::SetValue(float value) { Set(value, true); }
void Bar::SetValueWithoutNotify(float value) { Set(value, false); }

void Bar::SetNormalisedValue(float normalised) {
  const float t = normalised == normalised ? std::clamp(normalised, 0.0f, 1.0f) : 0.0f;
  Set(min_ + (max_ - min_) * t, true);
}

void Bar::SetFillRect(UiRect* rect) {
  fillRect_ = rect;
  UpdateFill();
}

void Bar::SetFillImage(Image* image) {
  fillImage_ = image;
  UpdateFill();
}

void Bar::Drag(glm::vec2 position) {
  const PixelRect rect = ScreenRect();
  const glm::vec2 size = rect.Size();
  // Screen y grows downwards, so BottomToTop measures from rect.max.y. A rectangle without extent
  // along the direction gives 0, the minimum.
  float t = 0.0f;
  switch (direction) {
    case FillDirection::LeftToRight: t = size.x > 0 ? (position.x - rect.min.x) / size.x : 0; break;
    case FillDirection::RightToLeft: t = size.x > 0 ? (rect.max.x - position.x) / size.x : 0; break;
    case FillDirection::BottomToTop: t = size.y > 0 ? (rect.max.y - position.y) / size.y : 0; break;
    case FillDirection::TopToBottom: t = size.y > 0 ? (position.y - rect.min.y) / size.y : 0; break;
  }
  SetNormalisedValue(t);
}

void Bar::UpdateFill() {
  const float n = NormalisedValue();
  // Only the anchors along the direction are written; those of the other axis keep their layout.
  if (UiRect* fill = fillRect_.Get()) {
    switch (direction) {
      case FillDirection::LeftToRight: fill->anchorMin.x = 0.0f; fill->anchorMax.x = n; break;
      case FillDirection::RightToLeft: fill->anchorMin.x = 1.0f - n; fill->anchorMax.x = 1.0f; break;
      case FillDirection::BottomToTop: fill->anchorMin.y = 1.0f - n; fill->anchorMax.y = 1.0f; break;
      case FillDirection::TopToBottom: fill->anchorMin.y = 0.0f; fill->anchorMax.y = n; break;
    }
  }
  if (Image* image = fillImage_.Get()) {
    image->fillDirection = direction;
    image->SetFillAmount(n);
  }
}

}  // namespace eng
