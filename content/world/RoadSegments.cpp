/*
 * Assembles a segment as a small tree: components on the root, with markers, trigger volumes and
 * one look object as its children, so that moving the root moves them all. SegmentLength is the
 * one measure behind a cycle segment's mesh, next-segment marker, division volume and water, which
 * keeps them in step. The prefab functions only return a name and a builder; the work happens when
 * that builder runs on a root.
 */
#include "content/world/RoadSegments.h"

#include <cstdint>
#include <string>

#include "content/world/RoadMeshes.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/world/CarInstantiator.h"
#include "game/world/MapComponent.h"
#include "game/world/MapDivision.h"

namespace content {

namespace road {

// The five lengths add up to the 1000 units of the cycle on which the traffic's figures rest.
float SegmentLength(SegmentType type) {
  switch (type) {
    case SegmentType::CidadeT2:
      return 200.0f;
    case SegmentType::CidadeT3:
      return 200.0f;
    case SegmentType::Deserto:
      return 240.0f;
    case SegmentType::PonteT1:
      return 180.0f;
    case SegmentType::PonteT2:
      return 180.0f;
  }
  return 200.0f;
}

const char* SegmentName(SegmentType type) {
  switch (type) {
    case SegmentType::CidadeT2:
      return "CidadeT2";
    case SegmentType::CidadeT3:
      return "CidadeT3";
    case SegmentType::Deserto:
      return "Deserto";
    case SegmentType::PonteT1:
      return "PonteT1";
    case SegmentType::PonteT2:
      return "PonteT2";
  }
  // Mesh and prefab names are made from this, so two types lacking a case would share one mesh.
  return "Segment";
}

}  // namespace road

namespace {

using road::SegmentType;

void AddDivision(eng::SceneObject& segment, float z) {
  eng::SceneObject& volume = segment.GetEngine().CreateObject("MapDivision", &segment);
  volume.SetLayer(eng::kIgnoreRaycastLayer);
  volume.GetTransform().SetLocalPosition({0.0f, road::kDivisionHeight / 2.0f, z});
  // It reaches from x -30 to 30, well past both asphalt edges, so no steering takes the rider
  // round it.
  volume.AddComponent<eng::Collider>(
      glm::vec3(0.0f), glm::vec3(road::kDivisionWidth, road::kDivisionHeight, road::kDivisionDepth),
      true);
  volume.AddComponent<MapDivision>();
}

eng::SceneObject& AddMarker(eng::SceneObject& segment, const char* name, float z) {
  eng::SceneObject& marker = segment.GetEngine().CreateObject(name, &segment);
  marker.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
  return marker;
}

// Water volumes tagged "agua" beside the deck, from below the surface to above a crash
// camera's height.
void AddWater(eng::SceneObject& segment, float length) {
  // Bottom -6 and height 15 put the centre at 1.5. The left volume spans x -105 to -15, the right
  // one 13 to 103: both begin at the deck's edge and leave the deck itself free.
  const float bottom = road::kWaterLevel - 2.0f;
  const float height = road::kWaterTop - bottom;
  for (float side : {-1.0f, 1.0f}) {
    eng::SceneObject& agua =
        segment.GetEngine().CreateObject(side < 0 ? "AguaLeft" : "AguaRight", &segment);
    agua.SetTag("agua");
    agua.SetLayer(eng::kIgnoreRaycastLayer);
    const float edge = side < 0 ? road::kDeckLeft : road::kDeckRight;
    agua.GetTransform().SetLocalPosition(
        {edge + side * road::kWaterReach / 2.0f, bottom + height / 2.0f, length / 2.0f});
    agua.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(road::kWaterReach, height, length),
                                     true);
  }
}

// One renderer for everything of the segment that never moves.
void AddLook(eng::SceneObject& segment, eng::MeshId mesh) {
  auto& look = segment.GetEngine().CreateObject("Look", &segment).AddComponent<eng::MeshRenderer>();
  look.shape = eng::Shape::Mesh;
  look.mesh = mesh;
}

}  // namespace

eng::Prefab SegmentPrefab(SegmentType type) {
  return {std::string("Road_") + road::SegmentName(type), [type](eng::SceneObject& root) {
            const float length = road::SegmentLength(type);
            auto& map = root.AddComponent<MapComponent>();
            auto& spawner = root.AddComponent<CarInstantiator>();
            // SegmentOfKind relies on the same numbers: two pool kinds to each type, in the enum's
            // order.
            spawner.idbloco = static_cast<std::int32_t>(type);
            map.carinstantiator = &spawner;
            map.LOCALDOPROXIMOBLOCO = &AddMarker(root, "LOCALDOPROXIMOBLOCO", length);
            // PlaceAlong gives front cars a negative z from the far end and back cars a positive z
            // from the near end: on 200 units, a front car at -120 stands 80 into the segment.
            spawner.fwdCarsArray = {&AddMarker(root, "CarsFrente", length)};
            spawner.backCarsArray = {&AddMarker(root, "CarsBack", 0.0f)};
            AddDivision(root, length / 2.0f);

            AddLook(root, SegmentMesh(root.GetEngine(), type));
            if (type == SegmentType::PonteT1 || type == SegmentType::PonteT2) {
              AddWater(root, length);
            }
          }};
}

eng::Prefab StartSegmentPrefab() {
  return {"Road_Start", [](eng::SceneObject& root) {
            auto& map = root.AddComponent<MapComponent>();
            // The origin is not the near end here: 200 units of road lie ahead of it and 100
            // behind.
            map.LOCALDOPROXIMOBLOCO = &AddMarker(root, "LOCALDOPROXIMOBLOCO", road::kStartLength);
            for (float z : road::kStartDivisions) AddDivision(root, z);
            AddLook(root, StartSegmentMesh(root.GetEngine()));
          }};
}

}  // namespace content
