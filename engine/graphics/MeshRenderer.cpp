/*
 * Computes a shape's placement and colour afresh from its fields on each call.
 */
#include "engine/graphics/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace eng {

glm::mat4 MeshRenderer::ShapeMatrix() const {
  // Scales first, then moves, so `size` never stretches `centre`.
  return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

glm::mat4 MeshRenderer::WorldMatrix() const {
  return GetTransform().LocalToWorld() * ShapeMatrix();
}

glm::vec4 MeshRenderer::FinalColour() const {
  return material ? colour * material->colour : colour;
}

}  // namespace eng
