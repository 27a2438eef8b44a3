/*
 * Passes trigger entries by the tagged object on to the streamer, whose own gate decides whether a
 * segment is placed.
 */
#include "game/world/MapDivision.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/world/MapInstantiator.h"

void MapDivision::OnFirstFrame() { mapinstantiator = GetEngine().FindComponent<MapInstantiator>(); }

void MapDivision::OnTriggerEntered(eng::Collider& other) {
  if (!other.Owner().CompareTag("Map")) return;
  // An entry can come before the first frame.
  if (!mapinstantiator) mapinstantiator = GetEngine().FindComponent<MapInstantiator>();
  if (MapInstantiator* streamer = mapinstantiator.Get()) streamer->NextMap();
}
