#pragma once
// The base of the controls that take pointers: Button, Switch and Bar. A pointer that hits
// a raycast target goes to the nearest enabled control on that object or above it (up to
// the canvas). A control that is not interactable still takes the pointer, and does nothing
// with it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PixelRect.h"

namespace eng {

class UiControl : public Component {
 public:
  bool interactable = true;

  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  // Its object's rect on the screen now (empty when it is not under a canvas).
  PixelRect ScreenRect() const;
  // Held down by some pointer now (only buttons are held: the others say no).
  virtual bool IsPressed() const { return false; }

 protected:
  friend class UiSystem;
  // Called by the UI system, in this order for one press: PointerDown (only while
  // interactable), PointerDrag for each move of that pointer, PointerUp when that pointer
  // is lifted anywhere (even if the control has stopped being interactable meanwhile), and
  // then Click if it was lifted over this control and the control is still interactable.
  virtual void PointerDown(glm::vec2 /*position*/) {}
  virtual void PointerDrag(glm::vec2 /*position*/) {}
  virtual void PointerUp(glm::vec2 /*position*/) {}
  virtual void Click() {}
  // Called when a pointer comes over this control while it is interactable.
  virtual void PointerEnter() {}
};

}  // namespace eng
