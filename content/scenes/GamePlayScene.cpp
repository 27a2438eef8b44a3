// The game scene "GamePlay": the flow and sound managers, the cameras, and the screens of the
// menu, the settings, the garage and the ride.
#include <memory>

#include "content/GameContent.h"
#include "content/scenes/GamePlayParts.h"
#include "content/scenes/Scenes.h"
#include "content/world/Road.h"

namespace content {

eng::SceneDefinition GamePlayScene() {
  // Objects of one step are wired to those of the others through this; every load of the
  // scene starts it afresh.
  auto refs = std::make_shared<GamePlayRefs>();
  eng::SceneDefinition scene;
  scene.name = kGameScene;
  scene.steps = {
      [refs](eng::Engine& engine) {
        *refs = GamePlayRefs{};
        BuildManagers(engine, *refs);
      },
      [refs](eng::Engine& engine) { BuildHud(engine, *refs); },
      [refs](eng::Engine& engine) { BuildMenu(engine, *refs); },
      [refs](eng::Engine& engine) { BuildSettings(engine, *refs); },
      [refs](eng::Engine& engine) { BuildGarage(engine, *refs); },
      [refs](eng::Engine& engine) { BuildRideHud(engine, *refs); },
      [refs](eng::Engine& engine) { BuildResults(engine, *refs); },
      [](eng::Engine& engine) { BuildRoad(engine); },
      [refs](eng::Engine& engine) { BuildRide(engine, *refs); },
      [refs](eng::Engine&) { WireManagers(*refs); },
      [refs](eng::Engine&) { WireGarage(*refs); },
  };
  return scene;
}

}  // namespace content
