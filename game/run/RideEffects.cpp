#include "game/run/RideEffects.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

AutoClose::AutoClose() { RegisterMethod("Delay", &AutoClose::Delay); }

void AutoClose::OnEnabled() { Invoke("Delay", kShownSeconds); }

void AutoClose::Delay() { Owner().SetActive(false); }

void AutoDestroy::OnDisabled() {
  // Also heard while the object is being destroyed already (a scene unload): nothing to do.
  if (!Owner().IsDestroyPending()) GetEngine().Destroy(Owner());
}
