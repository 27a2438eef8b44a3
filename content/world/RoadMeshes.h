#pragma once
// The road's look, as meshes of the engine's mesh library, made once per engine on first
// use: everything of a segment that never moves in one mesh, and a car's body and lights
// in two. Few renderers keep the frame cheap: the engine visits every component each frame.

#include "content/world/RoadLayout.h"
#include "engine/graphics/MeshLibrary.h"

namespace eng {
class Engine;
}

namespace content {

// Asphalt, lane lines and the scenery of a segment type (the water's surface included).
eng::MeshId SegmentMesh(eng::Engine& engine, road::SegmentType type);
// The starting segment's, from z -100 to 200.
eng::MeshId StartSegmentMesh(eng::Engine& engine);
// A car's hull and cabin (model: index into road::kCarModels), nose along +z; the hull is
// white, for the renderer's paint.
eng::MeshId CarBodyMesh(eng::Engine& engine, int model);
// Its head and tail lights.
eng::MeshId CarLightsMesh(eng::Engine& engine, int model);

}  // namespace content
