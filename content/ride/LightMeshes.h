#pragma once
// The ride's light and air as meshes of the engine's library, drawn additively: their
// vertex alpha fades them out at their far ends and edges, so that they read as a glow over
// what is behind them and never as a slab. White, for the renderer's colour; seen from both
// sides.

#include "engine/graphics/MeshLibrary.h"

namespace eng {
class Engine;
}

namespace content {

// A headlight's cone along +z from the origin: `length` long, `radius` wide at its end,
// brightest at the lamp.
eng::MeshId BeamMesh(eng::Engine& engine);
inline constexpr float kBeamLength = 9.0f;
inline constexpr float kBeamRadius = 1.6f;

// A few ribbons of rushing air along z, 1 long, centred on the origin, spread over a unit
// of height, fading towards both ends: the near-miss streaks and the wind.
eng::MeshId AirStreakMesh(eng::Engine& engine);

// A flat band along -z from the origin, 1 long and 1 wide, fading to nothing at its far end
// and softly at its sides: the brake and fire trails on the road.
eng::MeshId TrailMesh(eng::Engine& engine);

}  // namespace content
