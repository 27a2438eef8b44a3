#pragma once
// On a traffic group: every time the pool hands the group out again, its cars are drawn
// again from the run's generator (RedrawTraffic) and moved, reshaped and repainted where
// they are. So a segment type's traffic differs from one lap of the road's cycle to the
// next and a player cannot learn it, while the same seed still rides the same run. The
// copy the pool made comes out as it was drawn the first time; nothing is made or freed
// later, so the ride's frames stay free of heap allocations.

#include <array>
#include <cstdint>
#include <vector>

#include "content/world/TrafficGroups.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/graphics/MeshLibrary.h"

namespace eng {
class Collider;
class MeshRenderer;
}  // namespace eng

namespace content {

// The parts of a car that its plan decides.
struct GroupCar {
  eng::Ref<CarObstacle> obstacle;
  eng::Ref<eng::Collider> trigger;
  eng::Ref<eng::Collider> solid;
  eng::Ref<eng::MeshRenderer> hull;
  eng::Ref<eng::MeshRenderer> lights;
};

// The meshes of every car model, looked up once (the library's names are built strings).
struct CarModelMeshes {
  std::array<eng::MeshId, road::kCarModels.size()> body;
  std::array<eng::MeshId, road::kCarModels.size()> lights;
};
CarModelMeshes LookUpCarModelMeshes(eng::Engine& engine);

// Gives a car its plan's model and paint: its meshes, its colliders' size and its colour.
void DressCar(const GroupCar& car, const CarPlan& plan, const CarModelMeshes& meshes);

class TrafficRedraw : public eng::Component {
 public:
  // Set by the group's template.
  PoolKind kind = PoolKind::LAST_OBJECT;
  bool redrawPlaces = true;    // false: the cars keep their places (a denser benchmark road)
  std::vector<CarPlan> plans;  // one per car, in the order of `cars`
  std::vector<GroupCar> cars;
  CarModelMeshes meshes;

  void OnEnabled() override;

  // How many times the cars have been drawn again (tests).
  std::uint32_t Redraws() const { return redraws_; }

 private:
  bool handedOut_ = false;
  std::uint32_t redraws_ = 0;
};

}  // namespace content
