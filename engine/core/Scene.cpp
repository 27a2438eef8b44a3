/*
 * Stores scenes in the order they are added, so a scene's position is its build index.
 */
#include "engine/core/Scene.h"

namespace eng {

int SceneRegistry::Add(SceneDefinition scene) {
  scenes_.push_back(std::move(scene));
  return static_cast<int>(scenes_.size()) - 1;
}

int SceneRegistry::Add(std::string name, std::function<void(Engine&)> build) {
  return Add(SceneDefinition{std::move(name), {std::move(build)}});
}

const SceneDefinition* SceneRegistry::Find(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= Count()) return nullptr;
  // Points into the vector, so a later Add may invalidate it.
  return &scenes_[static_cast<std::size_t>(buildIndex)];
}

const SceneDefinition* SceneRegistry::Find(std::string_view name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : Find(index);
}

int SceneRegistry::IndexOf(std::string_view name) const {
  // The first match wins, so a later scene with a duplicate name is reachable only by index.
  for (int i = 0; i < Count(); ++i) {
    if (scenes_[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

}  // namespace eng
