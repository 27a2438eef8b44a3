#pragma once
// The scene's one light: sunlight from a direction, plus an ambient light that reaches every
// side. Plain data; the renderer reads the first enabled Light on an active object (in scene
// order: roots in order, each object before its children), and the defaults below when
// there is none.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Engine;

struct Lighting {
  // The way the light travels, in world axes (+x right, +y up, +z forward); need not be
  // unit length. The default comes from above, a little from the right and from behind.
  glm::vec3 direction{-0.35f, -1.0f, 0.45f};
  // Strengths in linear light (1: a face lit head-on shows its own colour); may exceed 1.
  glm::vec3 colour{0.85f, 0.82f, 0.75f};
  glm::vec3 ambient{0.22f, 0.25f, 0.32f};  // added on every side
};

class Light : public Component {
 public:
  Lighting lighting;
};

// The lighting of the first enabled Light on an active object in scene order, or the
// defaults. Allocates nothing.
Lighting ActiveLighting(const Engine& engine);

}  // namespace eng
