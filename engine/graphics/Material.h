#pragma once
// A paint shared by several mesh renderers: change its colour once and every renderer that
// holds it shows the new colour (a bike kind's paint in the garage and on the road).

#include <glm/glm.hpp>

namespace eng {

struct Material {
  glm::vec4 colour{1.0f};  // RGBA as shown (MeshRenderer.h), times each renderer's own colour
};

}  // namespace eng
