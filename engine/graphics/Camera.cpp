#include "engine/graphics/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The camera's pose without its scale: a scaled camera object must not stretch the view.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float fov = fieldOfView > 0.0f && fieldOfView < 180.0f ? fieldOfView : 60.0f;
  const float ratio = aspect > 0.0f ? aspect : 1.0f;
  const float zNear = nearClip > 0.0f ? nearClip : 0.01f;
  const float zFar = farClip > zNear ? farClip : zNear + 1000.0f;
  const glm::mat4 perspective = glm::perspectiveLH_NO(glm::radians(fov), ratio, zNear, zFar);
  if (lensShift == glm::vec2(0.0f)) return perspective;
  // A shift in normalised device coordinates: clip x and y move by the shift times w.
  return glm::translate(glm::mat4(1.0f), glm::vec3(lensShift, 0.0f)) * perspective;
}

const Camera* FindActiveCamera(const Engine& engine, std::vector<const Camera*>& scratch) {
  scratch.clear();
  engine.FindComponents(scratch);
  const Camera* best = nullptr;
  for (const Camera* camera : scratch) {
    if (!camera->Enabled()) continue;
    if (!best || camera->depth > best->depth) best = camera;
  }
  return best;
}

const Camera* FindActiveCamera(const Engine& engine) {
  std::vector<const Camera*> scratch;
  return FindActiveCamera(engine, scratch);
}

}  // namespace eng
