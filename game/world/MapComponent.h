#pragma once
// On every road segment: where the following segment starts, and the segment's traffic
// spawner.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}
class CarInstantiator;

class MapComponent : public eng::Component {
 public:
  // Scene data.
  eng::Ref<CarInstantiator> carinstantiator;       // the segment's spawner, or none
  eng::Ref<eng::SceneObject> LOCALDOPROXIMOBLOCO;  // its world z is where the next one starts

  // The segment's spawner, or nullptr.
  CarInstantiator* GetCarinstantiator() const { return carinstantiator.Get(); }
};
