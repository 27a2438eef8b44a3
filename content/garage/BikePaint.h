#pragma once
// The paint colours of the four bikes. Each bike kind has one shared material: the garage
// model and the ride-ready bike of that kind are drawn with it, so the colour chosen in the
// garage is the colour that rides.

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "game/run/RideTypes.h"

namespace eng {
struct Material;
class SceneObject;
}  // namespace eng

namespace content {

inline constexpr int kColorsPerBike = 4;

// The paints of a bike kind, colour index c at c; colour 0 is the one it is delivered in.
const std::array<glm::vec4, kColorsPerBike>& BikePaints(MotoType kind);

// A fresh shared material of a kind, in its colour 0.
std::shared_ptr<eng::Material> MakeBikePaint(MotoType kind);

// Draws the painted parts of a ride-ready bike (built by BuildBike) with `paint`; returns how
// many parts took it (a missing part is logged).
int UseBikePaint(eng::SceneObject& bike, MotoType kind,
                 const std::shared_ptr<eng::Material>& paint);

}  // namespace content
