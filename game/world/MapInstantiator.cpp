/*
 * Extends the road one segment at a time. NextMap places the chosen segment, closes the gate and
 * schedules CanInstantiate, which reopens it, chooses the following segment and trims the list.
 * OnFirstFrame must run before the first placement, since it sets both the segment and the marker
 * that NextMap uses.
 */
#include "game/world/MapInstantiator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/world/CarInstantiator.h"
#include "game/world/MapComponent.h"

namespace {

MapComponent* MapOf(const eng::SceneObject* segment) {
  return segment ? segment->GetComponent<MapComponent>() : nullptr;
}

eng::Ref<eng::SceneObject> NextMarkerOf(const eng::SceneObject* segment) {
  const MapComponent* map = MapOf(segment);
  return map ? map->LOCALDOPROXIMOBLOCO : eng::Ref<eng::SceneObject>();
}

}  // namespace

MapInstantiator::MapInstantiator() {
  RegisterMethod("CanInstantiate", &MapInstantiator::CanInstantiate);
  // One more than can be listed: the list never allocates during a ride.
  listmaps.reserve(kPlacedSegments + 1);
}

void MapInstantiator::OnFirstFrame() {
  instantiator = NextMarkerOf(firstobject.Get());
  actualMap = partsofStreet.empty() ? eng::Ref<eng::SceneObject>() : partsofStreet[0];
  rand = 0;
  listmaps.clear();
  listmaps.push_back(firstobject);
  if (partsofStreet.empty()) eng::Log::Warning("MapInstantiator :: the road has no segments");
  if (!instantiator) eng::Log::Warning("MapInstantiator :: the first segment has no next marker");
}

void MapInstantiator::NextMap() {
  if (!caninstantiate) return;
  eng::SceneObject* segment = actualMap.Get();
  if (!segment) return;

  // CanInstantiate may have switched this segment off after choosing it: in a cycle of five, the
  // next segment is also the oldest one listed.
  segment->SetActive(true);
  const eng::SceneObject* marker = instantiator.Get();
  const float z = marker ? marker->GetTransform().Position().z : 0.0f;
  segment->GetTransform().SetPosition({0.0f, 0.0f, z});
  segment->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Only the reference is kept here; the marker's z is read at the next placement.
  instantiator = NextMarkerOf(segment);

  if (MapComponent* map = MapOf(segment)) {
    if (CarInstantiator* spawner = map->GetCarinstantiator()) spawner->SetCars();
  }
  listmaps.push_back(eng::Ref(*segment));

  caninstantiate = false;
  Invoke("CanInstantiate", kPlacementGap);
}

void MapInstantiator::CanInstantiate() {
  caninstantiate = true;
  if (!partsofStreet.empty()) {
    const auto last = static_cast<std::int32_t>(partsofStreet.size()) - 1;
    // With three segments rand runs 0, 1, 2, 0.
    rand = rand >= last ? 0 : rand + 1;
    actualMap = partsofStreet[static_cast<std::size_t>(rand)];
    if (eng::SceneObject* next = actualMap.Get()) next->SetActive(true);
  }
  if (listmaps.size() < kPlacedSegments) return;

  const eng::Ref<eng::SceneObject> oldest = listmaps.front();
  // In a cycle of three the list can be A, B, C, A, B. The oldest A is then also part of the newer
  // road, so only its entry is dropped and the segment stays on.
  const bool placedAgain =
      std::find(listmaps.begin() + 1, listmaps.end(), oldest) != listmaps.end();
  if (!placedAgain) {
    if (eng::SceneObject* segment = oldest.Get()) {
      segment->SetActive(false);
      if (MapComponent* map = MapOf(segment)) {
        if (CarInstantiator* spawner = map->GetCarinstantiator()) spawner->Recyclecars();
      }
    }
  }
  listmaps.erase(listmaps.begin());
}
