#pragma once
// The garage's stage: the four display bikes on a turntable (the display's animation shows
// one at a time), a floor and the camera that looks at them while the garage is open. The
// stage stands far off the road, so the ride's world never shows behind it.

#include <array>
#include <memory>

#include "engine/core/Engine.h"

namespace eng {
struct Material;
class MeshRenderer;
}  // namespace eng

namespace content {

struct GarageStage {
  eng::SceneObject* root = nullptr;
  std::array<eng::SceneObject*, 4> models{};        // by bike index
  std::array<eng::MeshRenderer*, 4> paintedBody{};  // a part drawn with the kind's paint
};

// Builds the stage under `parent` (it is shown and hidden with it); `paints` are the shared
// materials of the four kinds.
GarageStage BuildGarageStage(eng::Engine& engine, eng::SceneObject& parent,
                             const std::array<std::shared_ptr<eng::Material>, 4>& paints);

}  // namespace content
