#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform, its components and
// its children. Objects are made by the Engine (CreateObject, Instantiate, scene builders)
// and destroyed by it at the end of the frame; they own their children and components.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Engine;

class SceneObject final : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  Engine& GetEngine() const { return engine_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // The object's own flag, and whether it and all its parents are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Turns the object on or off; components hear of it through their enabled and disabled hooks.
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  // Moves the object under `parent` (nullptr: to the scene's roots), keeping its world pose
  // when `keepWorldPose` is true, else keeping its local values.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  // Moves the object after its siblings (its parent's children, or the scene's roots), where
  // a newly made one would go. Allocates nothing.
  void SetAsLastSibling();
  // The direct child with this name, or, with a path "a/b/c", the descendant along it.
  SceneObject* FindChild(std::string_view nameOrPath) const;
  // The first descendant (depth first, this object excluded) with this name.
  SceneObject* FindDescendant(std::string_view name) const;
  bool IsChildOf(const SceneObject& ancestor) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref.frameHooks_ = FrameHooksOf<T>();
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  // The first component of type T on this object or its descendants (depth first).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    }
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Set once Engine::Destroy has been asked for this object; it goes at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }
  // Whether the object survives scene loads (Engine::KeepAcrossLoads).
  bool KeptAcrossLoads() const { return keptAcrossLoads_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;  // its components' hooks may run (the object has been committed)
  bool destroyPending_ = false;
  bool keptAcrossLoads_ = false;
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
