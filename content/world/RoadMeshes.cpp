/*
 * Builds the fixed geometry of the road segments and car models out of coloured boxes, quads and
 * cylinders. The public functions hand a name and a build callback to Registered, which returns
 * the library's mesh of that name or runs the callback at once and stores the result. Segment
 * callbacks lay the road surface first, then the city, desert or bridge around it, in the
 * segment's own coordinates. Scenery varies through Hash alone, so building a mesh never disturbs
 * the run's random generator.
 */
#include "content/world/RoadMeshes.h"

#include <cstdint>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/graphics/MeshBuilder.h"

namespace content {
namespace {

using road::SegmentType;

const glm::vec4 kAsphalt{0.09f, 0.09f, 0.10f, 1.0f};
const glm::vec4 kLine{0.85f, 0.85f, 0.82f, 1.0f};
const glm::vec4 kCentreLine{0.90f, 0.70f, 0.08f, 1.0f};
const glm::vec4 kPavement{0.32f, 0.32f, 0.33f, 1.0f};
const glm::vec4 kSand{0.78f, 0.60f, 0.34f, 1.0f};
const glm::vec4 kConcrete{0.55f, 0.54f, 0.52f, 1.0f};
const glm::vec4 kWater{0.05f, 0.22f, 0.42f, 1.0f};

// The name is the whole key: a second build under a name already taken is never run, and its
// caller gets the first mesh. Each name must therefore stand for one fixed shape.
eng::MeshId Registered(eng::Engine& engine, const std::string& name,
                       const std::function<void(eng::MeshBuilder&)>& build) {
  eng::MeshLibrary& library = eng::MeshLibrary::Of(engine);
  const eng::MeshId found = library.Find(name);
  if (!found.IsNone()) return found;
  eng::MeshBuilder builder;
  build(builder);
  return library.Add(name, builder.Take());
}

void Add(eng::MeshBuilder& b, eng::Shape shape, const glm::vec3& centre, const glm::vec3& size,
         const glm::vec4& colour) {
  b.SetColour(colour);
  b.AddShape(shape, glm::scale(glm::translate(glm::mat4(1.0f), centre), size));
}

// A small fixed hash, so every copy of a segment type looks the same.
float Hash(int i, int salt) {
  // Unsigned arithmetic wraps by definition, so the products may overflow and still give the same
  // value everywhere. The result runs from 0 to 0.999 in steps of 0.001 and never reaches 1.
  std::uint32_t h =
      static_cast<std::uint32_t>(i) * 2654435761u + static_cast<std::uint32_t>(salt) * 40503u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h % 1000u) / 1000.0f;
}

// Asphalt from `from` to `to`, lane lines, and the yellow line between the oncoming lanes
// and the rider's way.
void AddRoadSurface(eng::MeshBuilder& b, float from, float to) {
  const float length = to - from;
  const float mid = (from + to) / 2.0f;
  const float width = road::kRoadRight - road::kRoadLeft;
  const float centreX = (road::kRoadRight + road::kRoadLeft) / 2.0f;
  // Ground at 0, asphalt at 0.01, lines at 0.02: these small steps in height keep the flat layers
  // from flickering through one another.
  Add(b, eng::Shape::Quad, {centreX, 0.01f, mid}, {width, 1.0f, length}, kAsphalt);
  for (float x : {road::kRoadLeft + 0.3f, road::kRoadRight - 0.3f, -8.5f, 1.5f, 6.5f}) {
    Add(b, eng::Shape::Quad, {x, 0.02f, mid}, {0.15f, 1.0f, length}, kLine);
  }
  for (float x : {-3.65f, -3.35f}) {
    Add(b, eng::Shape::Quad, {x, 0.02f, mid}, {0.12f, 1.0f, length}, kCentreLine);
  }
}

void AddCity(eng::MeshBuilder& b, float from, float to, bool tall) {
  const float mid = (from + to) / 2.0f;
  Add(b, eng::Shape::Quad, {-1.0f, 0.0f, mid}, {220.0f, 1.0f, to - from}, kPavement);
  const int salt = tall ? 3 : 2;
  int i = 0;
  // Buildings are 20 long and start 25 apart, which leaves 5 units open between them. On 200 units
  // the rows stand at 12, 37 and so on to 187, covering 2 to 197 and so staying inside the
  // segment.
  for (float z = from + 12.0f; z < to; z += 25.0f, ++i) {
    for (float side : {-1.0f, 1.0f}) {
      const int own = side > 0 ? 7 : 0;
      const float height =
          (tall ? 18.0f : 8.0f) + Hash(i, salt + own) * (tall ? 40.0f : 20.0f);
      const float depth = 14.0f + Hash(i, salt + 11) * 6.0f;
      const float x = side < 0 ? road::kRoadLeft - 6.0f - depth / 2.0f
                               : road::kRoadRight + 6.0f + depth / 2.0f;
      const float shade = 0.35f + Hash(i, salt + own + 5) * 0.4f;
      Add(b, eng::Shape::Box, {x, height / 2.0f, z}, {depth, height, 20.0f},
          {shade, shade * 0.95f, shade * (tall ? 1.05f : 0.85f), 1.0f});
    }
  }
}

void AddDesert(eng::MeshBuilder& b, float length) {
  Add(b, eng::Shape::Quad, {-1.0f, 0.0f, length / 2.0f}, {320.0f, 1.0f, length}, kSand);
  for (int i = 0; i < 8; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (25.0f + Hash(i, 21) * 60.0f);
    // Each object keeps to its own eighth of the length, so they never bunch up: on 240 units,
    // number 3 falls between 90 and 120.
    const float z = length * (static_cast<float>(i) + Hash(i, 22)) / 8.0f;
    if (i % 3 == 0) {
      Add(b, eng::Shape::Cylinder, {x, 2.5f, z}, {1.2f, 5.0f, 1.2f}, {0.20f, 0.42f, 0.16f, 1.0f});
    } else {
      const float s = 2.0f + Hash(i, 23) * 5.0f;
      Add(b, eng::Shape::Box, {x, s / 3.0f, z}, {s * 1.4f, s / 1.5f, s},
          {0.55f, 0.38f, 0.22f, 1.0f});
    }
  }
}

void AddBridge(eng::MeshBuilder& b, float length, bool towers) {
  const float width = road::kDeckRight - road::kDeckLeft;
  const float centreX = (road::kDeckRight + road::kDeckLeft) / 2.0f;
  Add(b, eng::Shape::Box, {centreX, -0.6f, length / 2.0f}, {width, 1.2f, length}, kConcrete);
  for (float x : {road::kDeckLeft + 0.2f, road::kDeckRight - 0.2f}) {
    Add(b, eng::Shape::Box, {x, 0.55f, length / 2.0f}, {0.3f, 1.1f, length}, kConcrete);
  }
  const float depth = -road::kWaterLevel;
  for (float z = 20.0f; z < length; z += 45.0f) {
    for (float x : {road::kDeckLeft + 1.5f, road::kDeckRight - 1.5f}) {
      // With the water at -4 a pier is 4 high and centred at -3.2: it runs from the deck's
      // underside at -1.2 down to -5.2, which hides its foot below the surface.
      Add(b, eng::Shape::Cylinder, {x, -depth / 2.0f - 1.2f, z}, {2.0f, depth, 2.0f}, kConcrete);
    }
  }
  if (towers) {
    for (float x : {road::kDeckLeft - 1.0f, road::kDeckRight + 1.0f}) {
      Add(b, eng::Shape::Box, {x, 15.0f, length / 2.0f}, {1.5f, 30.0f, 3.0f},
          {0.62f, 0.18f, 0.12f, 1.0f});
    }
  }
  // The surface runs from x -105 to 103, the outer edges of the volumes that AddWater puts beside
  // the deck; keep the two in step.
  Add(b, eng::Shape::Quad, {-1.0f, road::kWaterLevel, length / 2.0f},
      {2.0f * road::kWaterReach + width, 1.0f, length}, kWater);
}

}  // namespace

eng::MeshId SegmentMesh(eng::Engine& engine, SegmentType type) {
  return Registered(engine, std::string("road_") + road::SegmentName(type),
                    [type](eng::MeshBuilder& b) {
                      const float length = road::SegmentLength(type);
                      AddRoadSurface(b, 0.0f, length);
                      // There is no default: a type without a case here would get the bare road
                      // surface.
                      switch (type) {
                        case SegmentType::CidadeT2:
                          AddCity(b, 0.0f, length, false);
                          break;
                        case SegmentType::CidadeT3:
                          AddCity(b, 0.0f, length, true);
                          break;
                        case SegmentType::Deserto:
                          AddDesert(b, length);
                          break;
                        case SegmentType::PonteT1:
                          AddBridge(b, length, false);
                          break;
                        case SegmentType::PonteT2:
                          AddBridge(b, length, true);
                          break;
                      }
                    });
}

eng::MeshId StartSegmentMesh(eng::Engine& engine) {
  return Registered(engine, "road_Start", [](eng::MeshBuilder& b) {
    AddRoadSurface(b, -road::kStartBehind, road::kStartLength);
    // Same salts as CidadeT2 and rows counted from 0, so the first eight rows repeat that
    // segment's buildings, 100 units further back.
    AddCity(b, -road::kStartBehind, road::kStartLength, false);
  });
}

eng::MeshId CarBodyMesh(eng::Engine& engine, int model) {
  // The index is used unchecked: it must lie within kCarModels.
  const road::CarModel& m = road::kCarModels[static_cast<std::size_t>(model)];
  return Registered(engine, std::string("car_body_") + m.name, [&m](eng::MeshBuilder& b) {
    const float w = road::kCarWidth;
    const bool van = m.height > 1.8f;
    // The hull up to the waist, then the glasshouse: set back on a car, full length on a van.
    const float waist = van ? 1.1f : 0.8f;
    b.SetColour(glm::vec4(1.0f));
    b.AddBox({0.0f, 0.15f + waist / 2.0f, 0.0f}, {w, waist, m.length});
    // What is left above the hull: for the saloon 1.5 - 0.15 - 0.8 = 0.55, for the van 0.85.
    const float cabin = m.height - 0.15f - waist;
    const float cabinLength = van ? m.length - 0.9f : m.length * 0.5f;
    const float cabinZ = van ? -0.35f : -0.07f * m.length;
    b.SetColour({0.12f, 0.16f, 0.22f, 1.0f});
    b.AddBox({0.0f, 0.15f + waist + cabin / 2.0f, cabinZ}, {w - 0.3f, cabin, cabinLength});
    if (van) {  // the roof over the glass, in the paint's white
      b.SetColour(glm::vec4(1.0f));
      b.AddBox({0.0f, m.height - 0.06f, cabinZ}, {w - 0.26f, 0.12f, cabinLength + 0.04f});
    }
    b.SetColour({0.05f, 0.05f, 0.05f, 1.0f});
    for (float x : {-w / 2.0f + 0.1f, w / 2.0f - 0.1f}) {
      for (float z : {-m.length / 2.0f + 0.8f, m.length / 2.0f - 0.8f}) {
        b.AddBox({x, 0.3f, z}, {0.3f, 0.6f, 0.7f});
      }
    }
  });
}

eng::MeshId CarLightsMesh(eng::Engine& engine, int model) {
  const road::CarModel& m = road::kCarModels[static_cast<std::size_t>(model)];
  // A mesh apart from the body, because BuildCar draws the lights unlit. Each bar is centred on
  // the end face of the hull, so half of its 0.06 depth stands out.
  return Registered(engine, std::string("car_lights_") + m.name, [&m](eng::MeshBuilder& b) {
    const float w = road::kCarWidth;
    b.SetColour({1.0f, 0.95f, 0.75f, 1.0f});
    b.AddBox({0.0f, 0.6f, m.length / 2.0f}, {w - 0.4f, 0.18f, 0.06f});
    b.SetColour({0.9f, 0.05f, 0.04f, 1.0f});
    b.AddBox({0.0f, 0.65f, -m.length / 2.0f}, {w - 0.4f, 0.15f, 0.06f});
  });
}

}  // namespace content
