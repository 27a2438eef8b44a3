#include "content/GameContent.h"

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"

namespace content {

void InstallGame(eng::Engine& engine) {
  engine.Scenes().Add(kBootScene, BuildBootScene);
  engine.Scenes().Add(kLoadingScene, BuildLoadingScene);
  engine.Scenes().Add(GamePlayScene());
}

}  // namespace content
