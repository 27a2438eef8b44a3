/*
 * Gives a pooled group's cars a new look and new positions on each enabling after the first.
 * OnEnabled has RedrawTraffic rewrite the plans, then DressCar applies each plan to the car's
 * meshes, paint and colliders, and the obstacle takes its position. Meshes come from a table
 * indexed by model, which must be filled in before the second enabling.
 */
#include "content/world/TrafficRedraw.h"

#include "content/world/RoadMeshes.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"

namespace content {

CarModelMeshes LookUpCarModelMeshes(eng::Engine& engine) {
  CarModelMeshes meshes;
  for (std::size_t m = 0; m < road::kCarModels.size(); ++m) {
    meshes.body[m] = CarBodyMesh(engine, static_cast<int>(m));
    meshes.lights[m] = CarLightsMesh(engine, static_cast<int>(m));
  }
  return meshes;
}

void DressCar(const GroupCar& car, const CarPlan& plan, const CarModelMeshes& meshes) {
  const auto model = static_cast<std::size_t>(plan.model);
  const road::CarModel& shape = road::kCarModels[model];
  const float h = shape.height;
  // Half the height up, so that the solid box stands with its bottom at y = 0.
  const glm::vec3 centre(0.0f, h / 2.0f, 0.0f);
  if (eng::Collider* trigger = car.trigger.Get()) {
    trigger->SetCentre(centre);
    // Sharing the solid's centre splits each margin evenly: for a margin m the trigger reaches m/2
    // past each end, but only m/4 above and below.
    trigger->SetSize({road::kCarTriggerWidth, h + road::kCarTriggerMargin / 2.0f,
                      shape.length + road::kCarTriggerMargin});
  }
  if (eng::Collider* solid = car.solid.Get()) {
    solid->SetCentre(centre);
    solid->SetSize({road::kCarWidth, h, shape.length});
  }
  if (eng::MeshRenderer* hull = car.hull.Get()) {
    hull->mesh = meshes.body[model];
    hull->colour = CarPaint(plan.paint);
  }
  if (eng::MeshRenderer* lights = car.lights.Get()) lights->mesh = meshes.lights[model];
}

void TrafficRedraw::OnEnabled() {
  // The first hand-out shows the copy as the pool made it.
  if (!handedOut_) {
    handedOut_ = true;
    return;
  }
  RedrawTraffic(kind, plans, GetEngine().GetRandom(), redrawPlaces);
  ++redraws_;
  for (std::size_t i = 0; i < cars.size() && i < plans.size(); ++i) {
    const CarPlan& plan = plans[i];
    DressCar(cars[i], plan, meshes);
    if (CarObstacle* obstacle = cars[i].obstacle.Get()) {
      obstacle->PlaceInGroup({plan.x, 0.0f, plan.z});
    }
  }
}

}  // namespace content
