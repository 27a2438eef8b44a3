#pragma once
// A trigger volume in a road segment: when the object tagged "Map" (it travels with the
// rider) enters it, the road streamer places the next segment.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MapInstantiator;

class MapDivision : public eng::Component {
 public:
  // Found on the volume's first frame (or at its first entry, if that comes sooner).
  eng::Ref<MapInstantiator> mapinstantiator;

  void OnFirstFrame() override;
  void OnTriggerEntered(eng::Collider& other) override;
};
