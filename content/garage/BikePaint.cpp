/*
 * Holds the paint table of the bikes and puts a kind's paint on a ride-ready body. MakeBikePaint
 * creates the material in colour 0 of the kind's row, and UseBikePaint hands that same pointer to
 * the renderer of each listed part. A later change of the material's colour therefore shows on
 * every part that shares it, without touching the parts again.
 */
#include "content/garage/BikePaint.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"

namespace content {
namespace {

using glm::vec4;

constexpr std::array<std::array<vec4, kColorsPerBike>, 4> kPaints = {{
    // Scooter: mint, cream, rose, sky.
    {{{0.45f, 0.85f, 0.74f, 1.0f},
      {0.95f, 0.88f, 0.70f, 1.0f},
      {0.95f, 0.45f, 0.60f, 1.0f},
      {0.35f, 0.60f, 0.95f, 1.0f}}},
    // Custom: wine red, black, petrol, gold.
    {{{0.62f, 0.07f, 0.10f, 1.0f},
      {0.08f, 0.08f, 0.09f, 1.0f},
      {0.05f, 0.45f, 0.45f, 1.0f},
      {0.85f, 0.65f, 0.15f, 1.0f}}},
    // Off-Road: orange, lime, blue, white.
    {{{1.00f, 0.50f, 0.05f, 1.0f},
      {0.55f, 0.90f, 0.10f, 1.0f},
      {0.10f, 0.35f, 0.95f, 1.0f},
      {0.92f, 0.92f, 0.95f, 1.0f}}},
    // Sport: blue, red, green, violet.
    {{{0.10f, 0.30f, 0.90f, 1.0f},
      {0.90f, 0.08f, 0.08f, 1.0f},
      {0.10f, 0.70f, 0.20f, 1.0f},
      {0.45f, 0.15f, 0.75f, 1.0f}}},
}};

// The parts of each ride-ready bike's body that carry its paint.
std::vector<const char*> PaintedParts(MotoType kind) {
  switch (kind) {
    case MotoType::lambreta:
      return {"RearBody", "LegShield", "Column", "Fender"};
    case MotoType::cross:
      return {"Tank", "RearFender"};
    case MotoType::harley:
      return {"Shrouds"};
    case MotoType::hayabuza:
      return {"Fairing", "Tank", "Tail"};
  }
  // Reached only by a value outside the four kinds; UseBikePaint then paints nothing and returns
  // 0.
  return {};
}

}  // namespace

const std::array<glm::vec4, kColorsPerBike>& BikePaints(MotoType kind) {
  // The kind's number picks the row, so the table's order must match the enumerators' values, 0 to
  // 3; the index is not range-checked.
  return kPaints[static_cast<std::size_t>(kind)];
}

std::shared_ptr<eng::Material> MakeBikePaint(MotoType kind) {
  auto paint = std::make_shared<eng::Material>();
  paint->colour = BikePaints(kind)[0];
  return paint;
}

int UseBikePaint(eng::SceneObject& bike, MotoType kind,
                 const std::shared_ptr<eng::Material>& paint) {
  int painted = 0;
  for (const char* part : PaintedParts(kind)) {
    eng::SceneObject* object = bike.FindDescendant(part);
    auto* renderer = object ? object->GetComponent<eng::MeshRenderer>() : nullptr;
    if (!renderer) {
      eng::Log::Warning("garage: bike \"" + bike.Name() + "\" has no painted part \"" + part +
                        "\"");
      // A part without a renderer is treated like a missing one, and the remaining parts still get
      // their paint.
      continue;
    }
    // The material alone gives the colour.
    renderer->colour = vec4(1.0f);
    renderer->material = paint;
    ++painted;
  }
  return painted;
}

}  // namespace content
