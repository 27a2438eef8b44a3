/*
 * Switches the listed cars on once, then sets firsttime so that later enables return early.
 */
#include "game/world/CarRandomize.h"

#include "engine/core/SceneObject.h"

void CarRandomize::OnEnabled() {
  if (firsttime) return;
  for (const eng::Ref<eng::SceneObject>& car : cars) {
    if (eng::SceneObject* object = car.Get()) object->SetActive(true);
  }
  firsttime = true;
}
