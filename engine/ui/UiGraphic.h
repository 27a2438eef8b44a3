#pragma once
// What the UI draws on an object's rect: an Image (a coloured, optionally textured, fillable
// rect) or a Label (text). Graphics draw in hierarchy order; those marked as raycast
// targets are what pointers hit.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class UiGraphic : public Component {
 public:
  glm::vec4 colour{1.0f};  // RGBA 0..1, as shown on the screen (sRGB)
  // Pointers stop at this graphic (and go to the nearest control on it or above it).
  bool raycastTarget = true;
};

}  // namespace eng
