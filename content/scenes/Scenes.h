#pragma once
// The builders of the game's scenes.

#include "engine/core/Scene.h"

namespace eng {
class Engine;
}

namespace content {

void BuildBootScene(eng::Engine& engine);
void BuildLoadingScene(eng::Engine& engine);
// The game scene, built in steps (a background load shows their progress).
eng::SceneDefinition GamePlayScene();

}  // namespace content
