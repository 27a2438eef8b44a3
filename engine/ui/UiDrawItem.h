#pragma once
// One thing for the renderer to draw, in draw order: an image or a label with the rect it
// fills on the screen, and for an image the control on its object (which the image shows
// raised, pressed or greyed), so that the drawer needs no lookup of its own. The widget
// pointers are valid until the scene changes; read them in the frame the list was made.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/ui/PixelRect.h"

namespace eng {

class Image;
class Label;
class UiControl;

struct UiDrawItem {
  enum class Kind : std::uint8_t { Image, Label };
  Kind kind = Kind::Image;
  PixelRect rect;      // the object's rect in screen pixels
  PixelRect fillRect;  // images: the part the fill amount covers; labels: the rect
  glm::vec2 scale{
      1.0f};  // pixels per reference unit here (a label's pixel size: fontSize * scale.y)
  int canvasSortOrder = 0;
  const Image* image = nullptr;        // Kind::Image: colour, sprite, fill
  const Label* label = nullptr;        // Kind::Label: text, font size, colour, alignment
  const UiControl* control = nullptr;  // Kind::Image: the first control on its object, or none
};

}  // namespace eng
