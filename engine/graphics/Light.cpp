/*
 * Finds the lighting to draw with by walking the object tree from each root and stopping at the
 * first enabled light. Nothing is cached, so each call sees the scene as it stands.
 */
#include "engine/graphics/Light.h"

#include "engine/core/Engine.h"

namespace eng {
namespace {

// Depth first in scene order, skipping inactive subtrees; builds no list.
const Light* FirstEnabledLight(const SceneObject& object) {
  // Returning here skips the object's children as well.
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return nullptr;
  for (const auto& component : object.Components()) {
    const auto* light = dynamic_cast<const Light*>(component.get());
    if (light && light->Enabled()) return light;
  }
  for (const auto& child : object.Children()) {
    if (const Light* light = FirstEnabledLight(*child)) return light;
  }
  return nullptr;
}

}  // namespace

Lighting ActiveLighting(const Engine& engine) {
  for (const auto& root : engine.Roots()) {
    if (const Light* light = FirstEnabledLight(*root)) return light->lighting;
  }
  return {};
}

}  // namespace eng
