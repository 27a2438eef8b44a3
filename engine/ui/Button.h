#pragma once
// A button. A click is a pointer going down and up on the same button; pointer down and up
// are reported on their own for buttons that are held (steering, brake). The pointer-up
// always reaches the button the pointer went down on, wherever the pointer is lifted.

#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public UiControl {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;
  UiEvent<> onPointerEnter;  // a pointer came over it (mouse hover, or a touch landing)

  bool IsPressed() const override { return presses_ > 0; }

 protected:
  void PointerDown(glm::vec2) override {
    ++presses_;
    onPointerDown.Fire();
  }
  void PointerUp(glm::vec2) override {
    if (presses_ > 0) --presses_;
    onPointerUp.Fire();
  }
  void Click() override { onClick.Fire(); }
  void PointerEnter() override { onPointerEnter.Fire(); }

 private:
  int presses_ = 0;
};

}  // namespace eng
