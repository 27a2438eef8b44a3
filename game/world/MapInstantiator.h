#pragma once
// The road streamer: a fixed cycle of segments reused end to end along +z. Each time the
// object tagged "Map" enters a division volume, the next segment of the cycle is placed at
// the end of the road and filled with traffic (at most once per 0.2 s); 0.2 s after each
// placement the oldest of five placed segments is switched off and its traffic given back.
//
// With at least five segments in the cycle every segment is switched off before the cycle
// places it again. A shorter cycle places a segment again while its older entry is still
// listed; its spawner then gives back the traffic of the earlier placement before taking
// new traffic (CarInstantiator::SetCars), so nothing is leaked.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}

class MapInstantiator : public eng::Component {
 public:
  // How many placed segments the list holds before the oldest is dropped.
  static constexpr std::size_t kPlacedSegments = 5;
  static constexpr float kPlacementGap = 0.2f;  // seconds between two placements

  // Scene data.
  eng::Ref<eng::SceneObject> firstobject;                 // the starting segment, in place
  std::vector<eng::Ref<eng::SceneObject>> partsofStreet;  // the cycle, in order

  MapInstantiator();

  void OnFirstFrame() override;
  // Places the next segment of the cycle at the end of the road. Called by MapDivision.
  void NextMap();
  // Runs 0.2 s after each placement: opens the gate, advances the cycle, drops the oldest.
  void CanInstantiate();

  // --- State (tests, the state dump) ---
  const std::vector<eng::Ref<eng::SceneObject>>& GetListmaps() const { return listmaps; }
  eng::SceneObject* GetActualMap() const { return actualMap.Get(); }
  eng::SceneObject* GetInstantiator() const { return instantiator.Get(); }
  bool GetCaninstantiate() const { return caninstantiate; }
  std::int32_t GetRand() const { return rand; }

 private:
  eng::Ref<eng::SceneObject> actualMap;              // placed next
  eng::Ref<eng::SceneObject> instantiator;           // marker of the segment placed last
  std::vector<eng::Ref<eng::SceneObject>> listmaps;  // placed segments, oldest first
  bool caninstantiate = true;
  std::int32_t rand = 0;
};
