#pragma once
// A bar over a range (a progress or speed bar, or, when interactable, a slider that the
// pointer drags). The value always stays within [min, max] (either way round), and is
// rounded to a whole number when wholeNumbers is set. The bar drives an optional fill:
// a UiRect whose anchors it moves, and/or an Image whose fill amount it sets, both to the
// normalised value along `direction`.

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Bar : public UiControl {
 public:
  // Bars show a value unless told to be sliders.
  Bar() { interactable = false; }

  FillDirection direction = FillDirection::LeftToRight;
  UiEvent<float> onValueChanged;  // fired with the new value whenever it changes

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  float Value() const { return value_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  // (value - min) / (max - min); 0 when the range is empty.
  float NormalisedValue() const;

  // Each keeps the value within the (new) range and updates the fill; the value setters
  // fire onValueChanged when the value changes.
  void SetMinValue(float min);
  void SetMaxValue(float max);
  void SetRange(float min, float max);
  void SetWholeNumbers(bool whole);
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetNormalisedValue(float normalised);

  // The fill it drives (either may be none).
  void SetFillRect(UiRect* rect);
  void SetFillImage(Image* image);

  void OnCreated() override { UpdateFill(); }

 protected:
  void PointerDown(glm::vec2 position) override { Drag(position); }
  void PointerDrag(glm::vec2 position) override { Drag(position); }

 private:
  float Constrain(float value) const;
  void Set(float value, bool notify);
  void Drag(glm::vec2 position);
  void UpdateFill();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  Ref<UiRect> fillRect_;
  Ref<Image> fillImage_;
};

}  // namespace eng
