/*
 * Choosing a bike and starting the ride are separate steps joined only by selectedMoto: the first
 * moves the reference, the second acts on whatever it holds at that moment, so the choice has to
 * come first.
 */
#include "game/garage/ShopManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"

ShopManager::ShopManager() { RegisterMethod("ActiveMoto", &ShopManager::ActiveMoto); }

void ShopManager::OnCreated() { gamemanager = GetEngine().FindComponent<GameManager>(); }

void ShopManager::SelectMoto(std::int32_t _indexmoto) {
  if (_indexmoto < 0 || static_cast<std::size_t>(_indexmoto) >= motos.size()) {
    eng::Log::Warning("garage: there is no bike " + std::to_string(_indexmoto) +
                      "; the selected bike stays");
    return;
  }
  selectedMoto = motos[static_cast<std::size_t>(_indexmoto)];
}

void ShopManager::ActiveMoto() {
  eng::SceneObject* bike = selectedMoto.Get();
  if (bike) bike->SetActive(true);
  GameManager* flow = gamemanager.Get();
  // Looked up again in case the game flow could not be found when this component was created.
  if (!flow) flow = GetEngine().FindComponent<GameManager>();
  if (flow) flow->SetPlayerComponent(bike ? bike->GetComponent<CrabMovement>() : nullptr);
  if (interfaceshop) interfaceshop->SetActive(false);
}
