// The garage screen: the bike display and the side panel of attributes and colours
// (GarageLayout.cpp), the purchase popups of bikes, colours and points, the not-enough-coins
// popups, and the two tutorial pages (GaragePopups.h), the garage's logic, and what each
// control does (GarageBindings.cpp).
//
// Controls are named after the operation they call; a control that only opens or closes a
// popup or a page is Open.../Close... followed by its name.
#include <array>
#include <cstddef>

#include "content/garage/BikePaint.h"
#include "content/garage/GarageGlue.h"
#include "content/scenes/GamePlayParts.h"
#include "content/scenes/GarageParts.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/garage/Atributes.h"
#include "game/garage/ShopChooseMoto.h"
#include "game/garage/Tutorial.h"
#include "game/run/CrabMovement.h"

namespace content {
namespace {

using namespace content::palette;

constexpr glm::vec4 kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

// The attributes' seller on the side panel: its rows and its two popups.
Atributes& MakeSeller(const GarageLayout& layout, const GaragePopupSet& popups) {
  auto& atributes = layout.panel->AddComponent<Atributes>();
  atributes.basecolor = kTeal;
  atributes.extracolor = kAmber;
  const std::array<AttributeRow, 4>& rows = layout.attributes;
  atributes.emptyBarsMAXSPEED = rows[0].empty;
  atributes.fullBarsMAXSPEED = rows[0].full;
  atributes.buyattributesmaxspeed = rows[0].buy;
  atributes.emptyBarsACCELERATION = rows[1].empty;
  atributes.fullBarsACCELERATION = rows[1].full;
  atributes.buyattributesacell = rows[1].buy;
  atributes.emptyBarsHANDLING = rows[2].empty;
  atributes.fullBarsHANDLING = rows[2].full;
  atributes.buyattributeshandle = rows[2].buy;
  atributes.emptyBarsBRAKING = rows[3].empty;
  atributes.fullBarsBRAKING = rows[3].full;
  atributes.buyattributesbrake = rows[3].buy;
  atributes.popupbuy = popups.buyPoint.popup.root;
  atributes.moneyText = popups.buyPoint.price;
  atributes.popupNOfounds = popups.noFundsPoint.popup.root;
  atributes.nomoneyText = popups.noFundsPoint.shortfall;
  return atributes;
}

// The garage's logic comes alive last, once every controller it drives is there.
ShopChooseMoto& MakeShop(eng::Engine& engine, eng::SceneObject& garage, const GarageLayout& layout,
                         const GaragePopupSet& popups) {
  eng::SceneObject& logic = engine.CreateObject("ShopChooseMoto", &garage);
  auto& shop = logic.AddComponent<ShopChooseMoto>();
  shop.animmotos = layout.displayStates;
  shop.animcontainer = layout.lockFrame;
  shop.leftButton = layout.left;
  shop.rightButton = layout.right;
  shop.selectquippedmoto = layout.equip;
  shop.play = layout.start;
  shop.PlayBuy = layout.offerMoto;
  shop.closebuy = popups.buyMoto.popup.animator;
  shop.buttonequipped = layout.equipped;
  shop.buttonequippedanim = layout.equippedMark;
  shop.buybutton = layout.offerMoto;
  shop.money = layout.money;
  shop.motoPrice = layout.motoPrice;
  shop.lambretaTexture.assign(BikePaints(MotoType::lambreta).begin(),
                              BikePaints(MotoType::lambreta).end());
  shop.crossTexture.assign(BikePaints(MotoType::cross).begin(), BikePaints(MotoType::cross).end());
  shop.harleyTexture.assign(BikePaints(MotoType::harley).begin(),
                            BikePaints(MotoType::harley).end());
  shop.raiabuzaTexture.assign(BikePaints(MotoType::hayabuza).begin(),
                              BikePaints(MotoType::hayabuza).end());
  shop.lambretaMesh = layout.stage.paintedBody[0];
  shop.crossMesh = layout.stage.paintedBody[1];
  shop.harleyMesh = layout.stage.paintedBody[2];
  shop.raiabuzaMesh = layout.stage.paintedBody[3];
  shop.colorButtons = layout.swatches;
  shop.unlockedcolorButtons = layout.colourOffers;
  shop.motoPricePOPUP = popups.buyMoto.price;
  shop.motoPriceColorPOPUP = popups.buyColor.price;
  shop.closebuyColor = popups.buyColor.popup.animator;
  shop.popupNofounds = popups.noFunds.popup.root;
  shop.textNoFounds = popups.noFunds.shortfall;
  shop.buyColorPOPUP = popups.buyColor.popup.root;
  shop.buyMotoPOPUP = popups.buyMoto.popup.root;
  shop.money2 = layout.money2;
  return shop;
}

// The garage tutorial page sits on the garage and closes with it. The gameplay page and the
// tutorial logic sit on a canvas of their own above the ride.
TutorialPages MakeTutorialPages(eng::Engine& engine, eng::SceneObject& garage) {
  TutorialPages pages;
  pages.store = &MakeTutorialPage(garage, "TutorialStore", "TXT_Tuto2", "CloseTutorialStore",
                                  pages.closeStore);
  pages.store->AddComponent<CloseWhenLeft>();
  eng::SceneObject& tutorialCanvas = ui::MakeCanvas(engine, "Tutorial", 10);
  pages.tutorial = &tutorialCanvas.AddComponent<Tutorial>();
  // The gameplay page also says how the wheelie bonus is earned.
  pages.gameplay =
      &MakeTutorialPage(tutorialCanvas, "TutorialGameplay", "TXT_Tuto1", "CloseTutorialGameplay",
                        pages.closeGameplay, "TXT_WheelieHint");
  pages.tutorial->tutorialstore = pages.store;
  pages.tutorial->tutorialgameplay = pages.gameplay;
  return pages;
}

}  // namespace

void BuildGarage(eng::Engine& engine, GamePlayRefs& refs) {
  // The stage behind the garage shows through: the backdrop is only there for the flow
  // (UI_Manager shows and hides it with the garage).
  refs.garageBackdrop = &ui::MakeBackdrop(*refs.hud, "ShopBackground", kTransparent);
  refs.garageBackdrop->SetActive(false);
  eng::SceneObject& garage = ui::MakeGroup(*refs.hud, "Garage");
  refs.garage = &garage;

  const GarageLayout layout = LayOutGarage(engine, garage);
  const GaragePopupSet popups = MakeGaragePopups(garage);
  Atributes& seller = MakeSeller(layout, popups);
  ShopChooseMoto& shop = MakeShop(engine, garage, layout, popups);
  seller._shop = &shop;
  refs.shopChooseMoto = &shop;
  const TutorialPages pages = MakeTutorialPages(engine, garage);
  refs.tutorial = pages.tutorial;
  BindGarage(layout, popups, pages, shop, seller, refs);

  garage.SetActive(false);
}

void WireGarage(GamePlayRefs& refs) {
  refs.tutorial->counter = refs.countdown;
  // The ride-ready bikes are painted with the garage models' shared materials.
  const ShopChooseMoto& shop = *refs.shopChooseMoto;
  const eng::Ref<eng::MeshRenderer>* models[] = {&shop.lambretaMesh, &shop.crossMesh,
                                                 &shop.harleyMesh, &shop.raiabuzaMesh};
  for (std::size_t i = 0; i < refs.riders.size(); ++i) {
    CrabMovement* rider = refs.riders[i].Get();
    eng::MeshRenderer* model = models[i]->Get();
    if (rider && model) UseBikePaint(rider->Owner(), static_cast<MotoType>(i), model->material);
  }
  if (eng::Button* start = shop.play.Get()) BindStart(*start, refs);
}

}  // namespace content
