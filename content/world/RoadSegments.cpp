#include "content/world/RoadSegments.h"

#include <cstdint>
#include <string>

#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/world/CarInstantiator.h"
#include "game/world/MapComponent.h"
#include "game/world/MapDivision.h"

namespace content {

namespace road {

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
  return "Segment";
}

}  // namespace road

namespace {

using road::SegmentType;

const glm::vec4 kAsphalt{0.09f, 0.09f, 0.10f, 1.0f};
const glm::vec4 kLine{0.85f, 0.85f, 0.82f, 1.0f};
const glm::vec4 kCentreLine{0.90f, 0.70f, 0.08f, 1.0f};
const glm::vec4 kPavement{0.32f, 0.32f, 0.33f, 1.0f};
const glm::vec4 kSand{0.78f, 0.60f, 0.34f, 1.0f};
const glm::vec4 kConcrete{0.55f, 0.54f, 0.52f, 1.0f};
const glm::vec4 kWater{0.05f, 0.22f, 0.42f, 1.0f};

void Add(eng::SceneObject& object, eng::Shape shape, const glm::vec3& centre, const glm::vec3& size,
         const glm::vec4& colour) {
  auto& r = object.AddComponent<eng::MeshRenderer>();
  r.shape = shape;
  r.centre = centre;
  r.size = size;
  r.colour = colour;
}

// A small fixed hash, so every copy of a segment type looks the same.
float Hash(int i, int salt) {
  std::uint32_t h =
      static_cast<std::uint32_t>(i) * 2654435761u + static_cast<std::uint32_t>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 1000u) / 1000.0f;
}

// Asphalt from `from` to `to`, lane lines, and the yellow line between the oncoming lanes
// and the rider's way.
void AddRoadSurface(eng::SceneObject& segment, float from, float to) {
  eng::SceneObject& road = segment.GetEngine().CreateObject("Asphalt", &segment);
  const float length = to - from;
  const float mid = (from + to) / 2.0f;
  const float width = road::kRoadRight - road::kRoadLeft;
  const float centreX = (road::kRoadRight + road::kRoadLeft) / 2.0f;
  Add(road, eng::Shape::Quad, {centreX, 0.01f, mid}, {width, 1.0f, length}, kAsphalt);
  for (float x : {road::kRoadLeft + 0.3f, road::kRoadRight - 0.3f, -8.5f, 1.5f, 6.5f}) {
    Add(road, eng::Shape::Quad, {x, 0.02f, mid}, {0.15f, 1.0f, length}, kLine);
  }
  for (float x : {-3.65f, -3.35f}) {
    Add(road, eng::Shape::Quad, {x, 0.02f, mid}, {0.12f, 1.0f, length}, kCentreLine);
  }
}

void AddDivision(eng::SceneObject& segment, float z) {
  eng::SceneObject& volume = segment.GetEngine().CreateObject("MapDivision", &segment);
  volume.SetLayer(eng::kIgnoreRaycastLayer);
  volume.GetTransform().SetLocalPosition({0.0f, road::kDivisionHeight / 2.0f, z});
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

void AddCity(eng::SceneObject& segment, float from, float to, bool tall) {
  eng::SceneObject& city = segment.GetEngine().CreateObject("City", &segment);
  const float mid = (from + to) / 2.0f;
  Add(city, eng::Shape::Quad, {-1.0f, 0.0f, mid}, {220.0f, 1.0f, to - from}, kPavement);
  const int salt = tall ? 3 : 2;
  int i = 0;
  for (float z = from + 12.0f; z < to; z += 25.0f, ++i) {
    for (float side : {-1.0f, 1.0f}) {
      const float height =
          (tall ? 18.0f : 8.0f) + Hash(i, salt + (side > 0 ? 7 : 0)) * (tall ? 40.0f : 20.0f);
      const float depth = 14.0f + Hash(i, salt + 11) * 6.0f;
      const float x =
          side < 0 ? road::kRoadLeft - 6.0f - depth / 2.0f : road::kRoadRight + 6.0f + depth / 2.0f;
      const float shade = 0.35f + Hash(i, salt + (side > 0 ? 5 : 9)) * 0.4f;
      Add(city, eng::Shape::Box, {x, height / 2.0f, z}, {depth, height, 20.0f},
          {shade, shade * 0.95f, shade * (tall ? 1.05f : 0.85f), 1.0f});
    }
  }
}

void AddDesert(eng::SceneObject& segment, float length) {
  eng::SceneObject& desert = segment.GetEngine().CreateObject("Desert", &segment);
  Add(desert, eng::Shape::Quad, {-1.0f, 0.0f, length / 2.0f}, {320.0f, 1.0f, length}, kSand);
  for (int i = 0; i < 8; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (25.0f + Hash(i, 21) * 60.0f);
    const float z = length * (static_cast<float>(i) + Hash(i, 22)) / 8.0f;
    if (i % 3 == 0) {
      Add(desert, eng::Shape::Cylinder, {x, 2.5f, z}, {1.2f, 5.0f, 1.2f},
          {0.20f, 0.42f, 0.16f, 1.0f});
    } else {
      const float s = 2.0f + Hash(i, 23) * 5.0f;
      Add(desert, eng::Shape::Box, {x, s / 3.0f, z}, {s * 1.4f, s / 1.5f, s},
          {0.55f, 0.38f, 0.22f, 1.0f});
    }
  }
}

// A water volume tagged "agua" beside the deck, from below the surface to above a crash
// camera's height, and the water's surface under the bridge.
void AddWater(eng::SceneObject& segment, float length) {
  eng::Engine& engine = segment.GetEngine();
  eng::SceneObject& surface = engine.CreateObject("Water", &segment);
  Add(surface, eng::Shape::Quad, {-1.0f, road::kWaterLevel, length / 2.0f},
      {2.0f * road::kWaterReach + (road::kDeckRight - road::kDeckLeft), 1.0f, length}, kWater);
  const float bottom = road::kWaterLevel - 2.0f;
  const float height = road::kWaterTop - bottom;
  for (float side : {-1.0f, 1.0f}) {
    eng::SceneObject& agua = engine.CreateObject(side < 0 ? "AguaLeft" : "AguaRight", &segment);
    agua.SetTag("agua");
    agua.SetLayer(eng::kIgnoreRaycastLayer);
    const float edge = side < 0 ? road::kDeckLeft : road::kDeckRight;
    agua.GetTransform().SetLocalPosition(
        {edge + side * road::kWaterReach / 2.0f, bottom + height / 2.0f, length / 2.0f});
    agua.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(road::kWaterReach, height, length),
                                     true);
  }
}

void AddBridge(eng::SceneObject& segment, float length, bool towers) {
  eng::SceneObject& bridge = segment.GetEngine().CreateObject("Bridge", &segment);
  const float width = road::kDeckRight - road::kDeckLeft;
  const float centreX = (road::kDeckRight + road::kDeckLeft) / 2.0f;
  Add(bridge, eng::Shape::Box, {centreX, -0.6f, length / 2.0f}, {width, 1.2f, length}, kConcrete);
  for (float x : {road::kDeckLeft + 0.2f, road::kDeckRight - 0.2f}) {
    Add(bridge, eng::Shape::Box, {x, 0.55f, length / 2.0f}, {0.3f, 1.1f, length}, kConcrete);
  }
  const float depth = -road::kWaterLevel;
  for (float z = 20.0f; z < length; z += 45.0f) {
    for (float x : {road::kDeckLeft + 1.5f, road::kDeckRight - 1.5f}) {
      Add(bridge, eng::Shape::Cylinder, {x, -depth / 2.0f - 1.2f, z}, {2.0f, depth, 2.0f},
          kConcrete);
    }
  }
  if (towers) {
    for (float x : {road::kDeckLeft - 1.0f, road::kDeckRight + 1.0f}) {
      Add(bridge, eng::Shape::Box, {x, 15.0f, length / 2.0f}, {1.5f, 30.0f, 3.0f},
          {0.62f, 0.18f, 0.12f, 1.0f});
    }
  }
  AddWater(segment, length);
}

}  // namespace

eng::Prefab SegmentPrefab(SegmentType type) {
  return {std::string("Road_") + road::SegmentName(type), [type](eng::SceneObject& root) {
            const float length = road::SegmentLength(type);
            auto& map = root.AddComponent<MapComponent>();
            auto& spawner = root.AddComponent<CarInstantiator>();
            spawner.idbloco = static_cast<std::int32_t>(type);
            map.carinstantiator = &spawner;
            map.LOCALDOPROXIMOBLOCO = &AddMarker(root, "LOCALDOPROXIMOBLOCO", length);
            spawner.fwdCarsArray = {&AddMarker(root, "CarsFrente", length)};
            spawner.backCarsArray = {&AddMarker(root, "CarsBack", 0.0f)};
            AddDivision(root, length / 2.0f);

            AddRoadSurface(root, 0.0f, length);
            switch (type) {
              case SegmentType::CidadeT2:
                AddCity(root, 0.0f, length, false);
                break;
              case SegmentType::CidadeT3:
                AddCity(root, 0.0f, length, true);
                break;
              case SegmentType::Deserto:
                AddDesert(root, length);
                break;
              case SegmentType::PonteT1:
                AddBridge(root, length, false);
                break;
              case SegmentType::PonteT2:
                AddBridge(root, length, true);
                break;
            }
          }};
}

eng::Prefab StartSegmentPrefab() {
  return {"Road_Start", [](eng::SceneObject& root) {
            auto& map = root.AddComponent<MapComponent>();
            map.LOCALDOPROXIMOBLOCO = &AddMarker(root, "LOCALDOPROXIMOBLOCO", road::kStartLength);
            for (float z : road::kStartDivisions) AddDivision(root, z);
            AddRoadSurface(root, -road::kStartBehind, road::kStartLength);
            AddCity(root, -road::kStartBehind, road::kStartLength, false);
          }};
}

}  // namespace content
