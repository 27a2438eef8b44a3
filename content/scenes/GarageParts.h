#pragma once
// The garage screen's parts, which BuildGarage makes in this order: the layout of its
// controls, its popups, its logic, its tutorial pages, then the bindings that make each
// control call what it is named after. The pointers these hold are the screen's own objects,
// used only while the screen is being built.

#include <array>
#include <string>
#include <vector>

#include "content/garage/GarageStage.h"
#include "content/scenes/GaragePopups.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

class Atributes;
class ShopChooseMoto;
class Tutorial;

namespace content {

struct GamePlayRefs;

// The name of the bike with this index, from the balancing table.
std::string BikeName(int bike);

// One attribute's row of the attributes page: its caption over a bar of empty segments with
// a filled segment drawn over each, and its buy control at the right.
struct AttributeRow {
  std::vector<eng::Ref<eng::SceneObject>> empty, full;
  eng::Button* buy = nullptr;
};

// The controls and controllers of the garage screen, as its logic and bindings need them.
struct GarageLayout {
  GarageStage stage;
  // The bike display: browse, equip, start or buy the shown bike, and leave.
  eng::Button* back = nullptr;
  eng::Label* money = nullptr;
  eng::Button* left = nullptr;
  eng::Button* right = nullptr;
  eng::Animator* displayStates = nullptr;  // brings bike "MotoN" into view
  eng::Animator* lockFrame = nullptr;      // shows a bike's price tag while it is not owned
  eng::Label* motoPrice = nullptr;
  eng::SceneObject* equipped = nullptr;  // the "owned" mark
  eng::Animator* equippedMark = nullptr;
  eng::Button* equip = nullptr;
  eng::Button* start = nullptr;
  eng::Button* offerMoto = nullptr;
  // The side panel: the attributes page and the colours page.
  eng::SceneObject* panel = nullptr;
  std::array<AttributeRow, 4> attributes;  // by attribute index
  eng::Label* money2 = nullptr;
  std::vector<eng::Ref<eng::Button>> swatches, colourOffers;  // by colour index
};

// Lays out the garage's controls under `garage`: the bike display on the left, the side
// panel of attributes and colours on the right.
GarageLayout LayOutGarage(eng::Engine& engine, eng::SceneObject& garage);

// The two tutorial pages: the garage's own, and the ride's first with the tutorial logic.
struct TutorialPages {
  Tutorial* tutorial = nullptr;
  eng::SceneObject* store = nullptr;
  eng::Button* closeStore = nullptr;
  eng::SceneObject* gameplay = nullptr;
  eng::Button* closeGameplay = nullptr;
};

// Binds every control of the garage, its popups and its tutorial pages to what it does, and
// the menu's way into the garage.
void BindGarage(const GarageLayout& layout, const GaragePopupSet& popups,
                const TutorialPages& pages, ShopChooseMoto& shop, Atributes& seller,
                const GamePlayRefs& refs);
// Binds the start of a run, once the ride it starts is built.
void BindStart(eng::Button& start, const GamePlayRefs& refs);

}  // namespace content
