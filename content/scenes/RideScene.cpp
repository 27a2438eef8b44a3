// The ride's objects of the game scene: the four bikes and their holder, the ride effects,
// the crash camera, the play-again start and the keyboard controls.
#include <string>

#include "content/glue/RideKeys.h"
#include "content/ride/BikeBuilder.h"
#include "content/ride/CrashLook.h"
#include "content/scenes/GamePlayParts.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/garage/ShopManager.h"
#include "game/run/CrabMovement.h"
#include "game/run/Deathcam.h"
#include "game/run/FxManager.h"
#include "game/run/GameManager.h"
#include "game/run/PlayagainController.h"
#include "game/run/ResultManager.h"
#include "game/run/UI_Manager.h"

namespace content {
namespace {

void BuildCrashCamera(eng::SceneObject& deathcam) {
  deathcam.AddComponent<Deathcam>();
  // It looks through a lens of its own, which shakes as the crash lands while the camera
  // itself follows the body.
  eng::SceneObject& lens = deathcam.GetEngine().CreateObject("CrashLens", &deathcam);
  lens.AddComponent<eng::Camera>();
  lens.AddComponent<CrashShake>();
  // It follows only while above the road, so it waits up where it starts following.
  deathcam.GetTransform().SetPositionAndRotation(Deathcam::kOffset,
                                                 eng::EulerDegrees({15.0f, 0.0f, 0.0f}));
  // It senses water with a small trigger that ray casts do not see.
  deathcam.SetLayer(eng::kIgnoreRaycastLayer);
  deathcam.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(0.5f), true);
}

}  // namespace

void BuildRide(eng::Engine& engine, GamePlayRefs& refs) {
  eng::SceneObject& fxObject = engine.CreateObject("FxManager");
  auto& fx = fxObject.AddComponent<FxManager>();
  fx.braketrailfx = BrakeTrailPrefab();
  fx.firefx = FireTrailPrefab();
  // The follow camera draws the ride (the rider takes it along when a run starts).
  eng::SceneObject* camera = refs.gameManager->maincamera.Get();
  if (camera && !camera->GetComponent<eng::Camera>()) camera->AddComponent<eng::Camera>();
  if (camera) fx.windfx = &BuildWindStreaks(engine, *camera);
  refs.fxManager = &fx;

  eng::SceneObject& bikes = engine.CreateObject("Motos");
  refs.bikes = &bikes;
  for (int i = 0; i < SaveLoadMotoWexlo::kMotoCount; ++i) {
    CrabMovement& rider = BuildBike(engine, bikes, static_cast<MotoType>(i));
    rider._result = refs.resultManager;
    refs.riders[static_cast<std::size_t>(i)] = &rider;
  }

  eng::SceneObject& shopObject = engine.CreateObject("ShopManager");
  auto& shop = shopObject.AddComponent<ShopManager>();
  for (const eng::Ref<CrabMovement>& rider : refs.riders) shop.motos.push_back(&rider->Owner());
  shop.selectedMoto = shop.motos.front();
  shop.interfaceshop = refs.garage;
  refs.shopManager = &shop;

  if (eng::SceneObject* deathcam = refs.gameManager->deathcam.Get()) BuildCrashCamera(*deathcam);

  auto& again = engine.CreateObject("PlayagainController").AddComponent<PlayagainController>();
  again.motocontainers = &bikes;
  again.interfaceshop = refs.garage;
  again.maincamera = camera;
  again.maincontainer = refs.mainMenu;
  again.gameplaycontainer = refs.rideHud;
  // A play-again start shows the countdown at once (the garage's Tutorial does, on its first
  // frame, which comes before this controller's): the run starts without the garage.

  refs.hud->AddComponent<RideKeys>().hud = refs.uiManager;
}

}  // namespace content
