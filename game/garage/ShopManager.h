#pragma once
// Holds the four ride-ready bike objects of the game scene and, when a run is about to
// start, activates the equipped one and hands its rider to the game flow.
// (Only the part of the garage that starts a ride; the garage screen is ShopChooseMoto.)

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class SceneObject;
}
class GameManager;

class ShopManager : public eng::Component {
 public:
  std::vector<eng::Ref<eng::SceneObject>> motos;  // scene data: the bikes, by bike index
  eng::Ref<eng::SceneObject> selectedMoto;        // scene data, then set: the bike to ride
  eng::Ref<eng::SceneObject> interfaceshop;       // scene data: hidden when the ride starts

  ShopManager();
  void OnCreated() override;

  // selectedMoto := bike `_indexmoto`. An index outside the bikes keeps the selection (and
  // is logged), so a damaged save cannot pick a bike that is not there.
  void SelectMoto(std::int32_t _indexmoto);
  // Activates the selected bike, makes its rider the game flow's player, hides the garage.
  void ActiveMoto();

 private:
  eng::Ref<GameManager> gamemanager;
};
