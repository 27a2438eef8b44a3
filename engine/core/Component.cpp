/*
 * Implements what a component asks of its engine: switching itself on and off, calling its
 * registered methods by name, and running routines. Names are turned into indices in methods_, and
 * delayed calls are queued under the index, not the name. The engine is reached through the owner,
 * so most of these calls need a component that already belongs to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace eng {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
Engine& Component::GetEngine() const { return owner_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again returns here, so the hooks run on real changes only.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GetEngine().RefreshHooks(*this);
}

bool Component::IsActiveAndEnabled() const {
  // Tests owner_ first, so a component without an object reads as inactive.
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !destroyPending_;
}

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
  const int existing = FindMethod(name);
  if (existing >= 0) {
    // Replaces the function in its slot and keeps the index, so a delayed call already queued
    // under it runs the new function.
    methods_[static_cast<std::size_t>(existing)].fn = std::move(fn);
    return;
  }
  methods_.push_back(Method{std::move(name), std::move(fn)});
}

int Component::FindMethod(std::string_view name) const {
  for (std::size_t i = 0; i < methods_.size(); ++i) {
    if (methods_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {
void WarnNoMethod(const Component& c, std::string_view method) {
  std::string text = "No method named \"";
  text.append(method);
  text += "\" on a component of \"";
  text += c.Owner().Name();
  text += "\"";
  Log::Warning(text);
}
}  // namespace

void Component::Invoke(std::string_view method, float delaySeconds) {
  const int index = FindMethod(method);
  if (index < 0) {
    WarnNoMethod(*this, method);
    return;
  }
  GetEngine().Delayed().Schedule(*this, static_cast<std::uint32_t>(index), delaySeconds);
}

void Component::CancelInvoke(std::string_view method) {
  const int index = FindMethod(method);
  if (index >= 0) GetEngine().Delayed().Cancel(*this, static_cast<std::uint32_t>(index));
}

void Component::CancelInvoke() { GetEngine().Delayed().CancelAll(*this); }

bool Component::IsInvoking(std::string_view method) const {
  const int index = FindMethod(method);
  return index >= 0 && GetEngine().Delayed().IsPending(*this, static_cast<std::uint32_t>(index));
}

bool Component::CallMethod(std::string_view method) {
  const int index = FindMethod(method);
  if (index < 0) {
    WarnNoMethod(*this, method);
    return false;
  }
  RunMethod(static_cast<std::uint32_t>(index));
  return true;
}

RoutineId Component::StartRoutine(Routine routine) {
  // Asks for an active object but not for an enabled component; a refused start returns a default
  // RoutineId.
  if (!owner_ || !owner_->ActiveInHierarchy()) {
    std::string text = "A routine cannot start on the inactive object \"";
    text += owner_ ? owner_->Name() : std::string("?");
    text += "\"";
    Log::Warning(text);
    return {};
  }
  return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }
void Component::StopAllRoutines() { GetEngine().Routines().StopAllOf(this); }

}  // namespace eng
