#pragma once
// The base of every scene component. The engine calls the hooks below; each runs only
// while the component's object is active in the hierarchy (and, for the per-frame hooks,
// while the component itself is enabled).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
class Routine;
struct RoutineId;

// The per-frame hooks, as bits: which of them a component type overrides (FrameHooksOf),
// so that the engine lists a component only for the hooks it has. The type the renderer
// draws every frame, MeshRenderer, says so (`static constexpr bool kDrawn = true`): the
// engine lists it for the renderer the same way (Engine::Drawn).
enum FrameHook : std::uint8_t {
  kFirstFrameHook = 1,
  kFrameHook = 2,
  kAfterFrameHook = 4,
  kAllFrameHooks = 7,
  kDrawnHook = 8,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  // When the component came alive, counted up from 1 by its engine: the order in which the
  // engine runs its hooks and finds components.
  std::uint64_t LiveOrder() const { return liveOrder_; }
  // Turns the component on or off; its enabled and disabled hooks follow.
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Delayed calls of this component's registered methods, on scaled time.
  // Calling an unregistered name logs a warning and schedules nothing.
  void Invoke(std::string_view method, float delaySeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  // Runs a registered method now; false (and a warning) if there is none by that name.
  bool CallMethod(std::string_view method);

  // Timed routines owned by this component: they stop when it is destroyed or its object
  // is deactivated. The routine runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  // Makes `fn` callable by name (delayed calls, buttons, animation events).
  void RegisterMethod(std::string name, std::function<void()> fn);
  template <class T>
  void RegisterMethod(std::string name, void (T::*fn)()) {
    T* self = static_cast<T*>(this);
    RegisterMethod(std::move(name), [self, fn] { (self->*fn)(); });
  }

 public:
  // --- Hooks. Each is called by the engine; the default does nothing. ---

  // Called once, when the component first exists on an active object (after the whole
  // scene or template it belongs to has been built).
  virtual void OnCreated() {}
  // Called each time the component becomes active and enabled.
  virtual void OnEnabled() {}
  // Called once, in the frame after it first became active and enabled, before OnFrame.
  virtual void OnFirstFrame() {}
  // Called every frame while active and enabled.
  virtual void OnFrame() {}
  // Called every frame after physics and routines, while active and enabled.
  virtual void OnAfterFrame() {}
  // Called each time the component stops being active and enabled.
  virtual void OnDisabled() {}
  // Called once, when the component or its object is destroyed (if OnCreated ran).
  virtual void OnDestroyed() {}
  // Called when a collider of this object starts to touch a trigger (or a trigger of this
  // object is entered); `other` is the other collider.
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  // Called when a solid collider of this object starts to touch another.
  virtual void OnCollisionBegun(const Collision& /*collision*/) {}
  // Called every physics step while a solid collider of this object touches another.
  virtual void OnContact(const Collision& /*collision*/) {}
  // Called in the inverse-kinematics pass of the object's animation controller.
  virtual void OnIKPass(int /*layer*/) {}
  // Called when the application goes to the background (true) or comes back (false).
  virtual void OnAppPaused(bool /*paused*/) {}
  // Called once when the application is about to quit.
  virtual void OnAppQuit() {}
  // Called when the system warns that memory is low.
  virtual void OnLowMemory() {}

 private:
  friend class Engine;
  friend class SceneObject;
  friend class DelayedCalls;
  struct Method {
    std::string name;
    std::function<void()> fn;
  };
  // The index of the registered method with this name, or -1.
  int FindMethod(std::string_view name) const;
  void RunMethod(std::uint32_t index) { methods_[index].fn(); }

  friend class HookList;

  SceneObject* owner_ = nullptr;
  std::vector<Method> methods_;
  bool enabled_ = true;
  bool created_ = false;
  bool hookedEnabled_ = false;  // OnEnabled delivered, OnDisabled not yet
  bool started_ = false;
  bool destroyPending_ = false;
  std::size_t liveIndex_ = 0;                 // place in the engine's list of live components
  std::uint64_t liveOrder_ = 0;               // when it came alive: 1 for the first, then up
  std::uint8_t frameHooks_ = kAllFrameHooks;  // FrameHook bits the type has
  std::uint8_t listedIn_ = 0;  // the engine's hook lists that hold it (HookList bits)
  bool roomKept_ = false;      // its hook lists keep room for it (HookList::KeepRoom)
};

// The per-frame hooks that T overrides (taken from the type, at compile time).
template <class T>
constexpr std::uint8_t FrameHooksOf() {
  using Hook = void (Component::*)();
  std::uint8_t hooks = 0;
  if (!std::is_same_v<decltype(&T::OnFirstFrame), Hook>) hooks |= kFirstFrameHook;
  if (!std::is_same_v<decltype(&T::OnFrame), Hook>) hooks |= kFrameHook;
  if (!std::is_same_v<decltype(&T::OnAfterFrame), Hook>) hooks |= kAfterFrameHook;
  if constexpr (requires { T::kDrawn; }) {
    if (T::kDrawn) hooks |= kDrawnHook;
  }
  return hooks;
}

}  // namespace eng
