#include "content/GameContent.h"

#include "content/scenes/Scenes.h"
#include "content/sound/SoundBank.h"
#include "engine/core/Engine.h"

namespace content {

void InstallGame(eng::Engine& engine) {
  engine.Scenes().Add(kBootScene, BuildBootScene);
  engine.Scenes().Add(kLoadingScene, BuildLoadingScene);
  engine.Scenes().Add(GamePlayScene());
  // The sounds' recipes, before the first frame: a device makes them a little at a time
  // from the second frame on, so that the menu's music is ready when the menu shows.
  SoundBank::LoadInto(engine.Audio());
}

}  // namespace content
