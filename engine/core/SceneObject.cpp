/*
 * Holds one node of the scene tree, which owns its children and components and searches them by
 * name. Changes that reach beyond the node, such as activation, reparenting and added components,
 * are passed on to the Engine. The parent link is a plain pointer that owns nothing.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children and components go first, while this object still exists for them.
  children_.clear();
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_.OnActiveChanged(*this);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  // Set before the recursion because the children combine it with their own flag.
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& child : children_) child->UpdateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  engine_.Reparent(*this, parent, keepWorldPose);
}

void SceneObject::SetAsLastSibling() { engine_.MoveLast(*this); }

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  // Without a slash this is the whole name; for "a/b" it is "a", and the matching child searches
  // for "b".
  const std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name_ != first) continue;
    if (slash == std::string_view::npos) return child.get();
    // A failed path doesn't end the search, as a later sibling may share the name.
    if (SceneObject* found = child->FindChild(nameOrPath.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (SceneObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  // Starts at the parent, so an object isn't its own child.
  for (const SceneObject* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // Taken before the move, which leaves the pointer null.
  Component& added = *component;
  components_.push_back(std::move(component));
  engine_.OnComponentAdded(added);
}

}  // namespace eng
