#pragma once
// The root of a UI tree. Everything below it is laid out in reference units of a chosen
// reference resolution and scaled to the real screen, so one layout fits every screen.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace eng {

class UiSystem;

class Canvas : public Component {
 public:
  // The screen the layout is designed for, in reference units (e.g. 1280 x 720 landscape
  // or 720 x 1280 portrait).
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  // How the scale follows the screen: 0 by width, 1 by height, in between a blend
  // (geometric, so 0.5 on a screen twice as wide and as tall as the reference gives 2).
  float matchWidthOrHeight = 0.0f;
  // Chooses the match per screen instead, so that the whole reference area is always on
  // the screen: by height on a screen wider than the reference, by width on a narrower one.
  // The layout then has at least the reference's width and height in reference units, and
  // more of one of them on screens of another shape.
  bool fitReference = false;
  // Canvases draw in ascending order (and take pointers in descending order); equal
  // orders follow the order in which the canvases came alive.
  int sortOrder = 0;

  // Pixels per reference unit on a screen of `screen` pixels. 1 for a degenerate screen or
  // reference, so that nothing downstream divides by zero or takes a logarithm of it.
  static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);
  // The match in force on a screen of `screen` pixels.
  float MatchFor(glm::vec2 screen) const;
  float ScaleFactor() const;
  // The whole screen at this canvas's scale: the frame its children are laid out in.
  UiFrame RootFrame() const;

  // Makes sure the engine's UI system exists, so that a scene with a canvas takes pointers,
  // and joins its list of canvases; leaves it when destroyed.
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  Ref<UiSystem> system_;
};

}  // namespace eng
