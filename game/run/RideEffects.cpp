#include "game/run/RideEffects.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

AutoClose::AutoClose() { RegisterMethod("Delay", &AutoClose::Delay); }

void AutoClose::OnEnabled() { Invoke("Delay", kShownSeconds); }

void AutoClose::Delay() { Owner().SetActive(false); }

void SpentWhenHidden::OnDisabled() {
  // Also heard while the object is being destroyed (a scene unload): nothing to do then.
  if (!Owner().IsDestroyPending()) Owner().SetActive(false);
}
