// The garage screen: the bike display with its browse, equip, buy and start controls, the
// coin labels, the paint colours, the attribute panel, the purchase popups of bikes, colours
// and points, the not-enough-coins popups, and the two tutorial pages.
//
// Controls are named after the operation they call; a control that only opens or closes a
// popup is Open.../Close... followed by the popup's name.
#include <array>
#include <memory>
#include <string>

#include "content/garage/BikePaint.h"
#include "content/garage/GarageGlue.h"
#include "content/garage/GarageStage.h"
#include "content/scenes/GamePlayParts.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiSounds.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "game/data/MotoBalanceamento.h"
#include "game/garage/Atributes.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/garage/ShopChooseMoto.h"
#include "game/garage/ShopManager.h"
#include "game/garage/Tutorial.h"
#include "game/run/CrabMovement.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"

namespace content {
namespace {

using namespace content::palette;
using glm::vec2;
using glm::vec4;

constexpr vec4 kSegmentEmpty{0.20f, 0.22f, 0.28f, 1.0f};
constexpr vec4 kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
constexpr int kSegments = 10;  // the highest limit of any attribute

void Fire(eng::SceneObject* popup, const char* trigger) {
  if (auto* anim = popup ? popup->GetComponent<eng::Animator>() : nullptr)
    anim->SetTrigger(trigger);
}

// A popup: a scrim over the screen that keeps pointers from what is beneath, with a box in
// the middle; hidden until opened. Its controller closes it on "Close".
struct Popup {
  eng::SceneObject* root = nullptr;
  eng::SceneObject* box = nullptr;
  eng::Animator* animator = nullptr;
};

Popup MakePopup(eng::SceneObject& parent, const std::string& name, vec2 size) {
  eng::SceneObject& scrim = ui::MakePanel(parent, name, {0.5f, 0.5f}, {0, 0}, {4000, 4000}, kScrim);
  auto& animator = scrim.AddComponent<eng::Animator>();
  AddPopupStates(animator);
  eng::SceneObject& box = ui::MakePanel(scrim, name + "Box", {0.5f, 0.5f}, {0, 0}, size, kNight);
  scrim.SetActive(false);
  return {&scrim, &box, &animator};
}

// "WOULD YOU LIKE TO MAKE A PURCHASE?" with the price (a label named `priceName`) and the
// confirm and cancel controls; the back key cancels.
struct PurchasePopup {
  Popup popup;
  eng::Label* price = nullptr;
  eng::Button* confirm = nullptr;
  eng::Button* cancel = nullptr;
};

PurchasePopup MakePurchasePopup(eng::SceneObject& parent, const std::string& name,
                                const std::string& priceName, const std::string& confirmName,
                                const std::string& cancelName) {
  PurchasePopup p;
  p.popup = MakePopup(parent, name, {620, 340});
  eng::SceneObject& box = *p.popup.box;
  ui::MakeLabelAt(box, "TXT_WouldLike", "TXT_WouldLike", {0.5f, 0.0f}, {0, 40}, {580, 60}, 30,
                  kInk);
  p.price = &ui::MakeLabelAt(box, priceName, {}, {0.5f, 0.0f}, {-70, 130}, {260, 70}, 56, kAmber);
  ui::MakeLabelAt(box, "TXT_Coins", "TXT_Coins", {0.5f, 0.0f}, {150, 135}, {160, 60}, 30, kInk);
  p.confirm =
      &ui::MakeButton(box, confirmName, "TXT_Yes", {0.5f, 1.0f}, {-140, -30}, {220, 70}, kAmber);
  p.cancel =
      &ui::MakeButton(box, cancelName, "TXT_No", {0.5f, 1.0f}, {140, -30}, {220, 70}, kSlate);
  ui::AsPopup(*p.popup.root, *p.cancel);
  return p;
}

// "YOU DO NOT HAVE ENOUGH MONEY. Need more: n" with one control, which the back key presses.
struct NoFundsPopup {
  Popup popup;
  eng::Label* shortfall = nullptr;
  eng::Button* ok = nullptr;
};

NoFundsPopup MakeNoFundsPopup(eng::SceneObject& parent, const std::string& name,
                              const std::string& shortfallName, const std::string& okName) {
  NoFundsPopup p;
  p.popup = MakePopup(parent, name, {620, 320});
  eng::SceneObject& box = *p.popup.box;
  ui::MakeLabelAt(box, "TXT_NoMoney", "TXT_NoMoney", {0.5f, 0.0f}, {0, 40}, {580, 60}, 30, kInk);
  ui::MakeLabelAt(box, "TXT_NeedMore", "TXT_NeedMore", {0.5f, 0.0f}, {-110, 130}, {200, 60}, 32,
                  kInk);
  p.shortfall =
      &ui::MakeLabelAt(box, shortfallName, {}, {0.5f, 0.0f}, {110, 125}, {240, 70}, 48, kAmber);
  p.ok = &ui::MakeButton(box, okName, "TXT_OK", {0.5f, 1.0f}, {0, -30}, {240, 70}, kTeal);
  ui::AsPopup(*p.popup.root, *p.ok);
  return p;
}

// A full-screen tutorial page with its text and a control that closes it (so does the back
// key).
eng::SceneObject& MakeTutorialPage(eng::SceneObject& parent, const std::string& name,
                                   const char* textRow, const std::string& closeName,
                                   eng::Button*& close) {
  eng::SceneObject& page = ui::MakePanel(parent, name, {0.5f, 0.5f}, {0, 0}, {4000, 4000}, kScrim);
  eng::SceneObject& box =
      ui::MakePanel(page, name + "Box", {0.5f, 0.5f}, {0, 0}, {760, 380}, kNight);
  ui::MakeLabelAt(box, textRow, textRow, {0.5f, 0.0f}, {0, 40}, {700, 220}, 32, kInk);
  close = &ui::MakeButton(box, closeName, "TXT_Tap", {0.5f, 1.0f}, {0, -40}, {320, 70}, kAmber);
  ui::AsPopup(page, *close);
  page.SetActive(false);
  return page;
}

// One attribute's bar: empty segments with a filled segment drawn over each, and its buy
// control to the right.
struct AttributeRow {
  std::vector<eng::Ref<eng::SceneObject>> empty, full;
  eng::Button* buy = nullptr;
};

AttributeRow MakeAttributeRow(eng::SceneObject& panel, int attribute, const char* captionRow,
                              const char* barName, float y) {
  AttributeRow row;
  ui::MakeLabelAt(panel, captionRow, captionRow, {0.0f, 0.0f}, {12, y - 25}, {148, 50}, 22, kInk);
  eng::SceneObject& bar = ui::MakeGroup(panel, barName);
  bar.GetComponent<eng::UiRect>()->Place({0.0f, 0.0f}, {0.0f, 0.5f}, {165, y}, {170, 26});
  for (int j = 0; j < kSegments; ++j) {
    const vec2 at{static_cast<float>(j) * 17.0f, 0.0f};
    for (bool filled : {false, true}) {
      eng::SceneObject& segment =
          bar.GetEngine().CreateObject((filled ? "Full" : "Empty") + std::to_string(j), &bar);
      segment.AddComponent<eng::UiRect>().Place({0.0f, 0.5f}, {0.0f, 0.5f}, at, {14, 26});
      segment.AddComponent<eng::Image>().colour = filled ? kTeal : kSegmentEmpty;
      segment.SetActive(false);
      (filled ? row.full : row.empty).push_back(&segment);
    }
  }
  row.buy = &ui::MakeButton(panel, "PopUpAttributes" + std::to_string(attribute), {}, {1.0f, 0.0f},
                            {-12, y - 23}, {46, 46}, kAmber);
  ui::MakeLabel(row.buy->Owner(), "Plus", {}, 40, kInkDark, "+");
  return row;
}

}  // namespace

void BuildGarage(eng::Engine& engine, GamePlayRefs& refs) {
  // The stage behind the garage shows through: the backdrop is only there for the flow
  // (UI_Manager shows and hides it with the garage).
  refs.garageBackdrop =
      &ui::MakePanel(*refs.hud, "ShopBackground", {0.5f, 0.5f}, {0, 0}, {4000, 4000}, kTransparent);
  refs.garageBackdrop->SetActive(false);
  eng::SceneObject& garage = ui::MakeGroup(*refs.hud, "Garage");
  refs.garage = &garage;
  GamePlayRefs* r = &refs;

  // The models, painted with one shared material per kind (the ride-ready bikes take the
  // same materials in WireGarage).
  std::array<std::shared_ptr<eng::Material>, 4> paints;
  for (int i = 0; i < 4; ++i)
    paints[static_cast<std::size_t>(i)] = MakeBikePaint(static_cast<MotoType>(i));
  const GarageStage stage = BuildGarageStage(engine, garage, paints);

  ui::MakeLabelAt(garage, "TXT_Garage", "TXT_Garage", {0.5f, 0.0f}, {0, 60}, {600, 80}, 56, kAmber);
  auto& back = ui::MakeButton(garage, "Menubackbutton", "TXT_Back", {0.0f, 0.0f}, {120, 60},
                              {200, 70}, kSlate);
  back.onClick.Add([r] {
    sound::Secondary();
    r->uiManager->Menubackbutton();
    r->gameManager->SetFakeSceneMenu();
  });
  ui::MakeLabelAt(garage, "TXT_Coins", "TXT_Coins", {1.0f, 0.0f}, {-200, 65}, {140, 50}, 30, kInk);
  eng::Label& money =
      ui::MakeLabelAt(garage, "money", {}, {1.0f, 0.0f}, {-20, 60}, {180, 60}, 44, kAmber);

  // The paint colours: a swatch per colour (chooses it once owned; its controller shows a
  // lock while it is not) with its purchase control beneath.
  eng::SceneObject& colours =
      ui::MakePanel(garage, "Colors", {1.0f, 0.5f}, {-20, 20}, {360, 230}, kNight);
  ui::MakeLabelAt(colours, "TXT_MotoColors", "TXT_MotoColors", {0.5f, 0.0f}, {0, 15}, {340, 40}, 30,
                  kAmber);
  std::vector<eng::Ref<eng::Button>> swatches, colourOffers;
  std::vector<eng::Ref<eng::Image>> swatchImages;
  for (int c = 0; c < kColorsPerBike; ++c) {
    const float x = 24.0f + 84.0f * static_cast<float>(c);
    auto& swatch = ui::MakeButton(colours, "SetColor" + std::to_string(c), {}, {0.0f, 0.0f},
                                  {x, 70}, {66, 66}, kInk);
    eng::Label& lock = ui::MakeLabel(swatch.Owner(), "TXT_Lock", "TXT_Lock", 26, kInkDark);
    eng::Ref<eng::SceneObject> lockMark = &lock.Owner();
    AddSwitchStates(swatch.Owner().AddComponent<eng::Animator>(), "Unlocked", "Locked", "Unlocked",
                    [lockMark](bool unlocked) {
                      if (eng::SceneObject* mark = lockMark.Get()) mark->SetActive(!unlocked);
                    });
    swatches.push_back(&swatch);
    swatchImages.push_back(swatch.Owner().GetComponent<eng::Image>());
    auto& offer = ui::MakeButton(colours, "SetPriceColor" + std::to_string(c), "TXT_Buy",
                                 {0.0f, 0.0f}, {x - 5, 150}, {76, 46}, kTeal);
    colourOffers.push_back(&offer);
  }

  // The bike display: its controller brings bike "MotoN" into view, names it and shows its
  // paints on the swatches. The frame's "Lock" shows the price tag of a bike not owned.
  eng::SceneObject& display = ui::MakeGroup(garage, "MotoDisplay");
  eng::Label& name =
      ui::MakeLabelAt(display, "MotoName", {}, {0.5f, 0.0f}, {0, 150}, {400, 70}, 60, kInk);
  std::array<eng::Ref<eng::SceneObject>, 4> models;
  for (int i = 0; i < 4; ++i)
    models[static_cast<std::size_t>(i)] = stage.models[static_cast<std::size_t>(i)];
  eng::Ref<eng::Label> shownName = &name;
  AddDisplayStates(
      display.AddComponent<eng::Animator>(), [models, shownName, swatchImages](int bike) {
        for (int i = 0; i < 4; ++i) {
          if (eng::SceneObject* model = models[static_cast<std::size_t>(i)].Get())
            model->SetActive(i == bike);
        }
        const MotoBalanceamentoRow* row =
            MotoBalanceamento::Instance().GetRow(static_cast<MotoBalanceamento::rowIds>(bike));
        if (eng::Label* label = shownName.Get(); label && row)
          label->SetText(row->GetStringData("NOME"));
        const auto& paint = BikePaints(static_cast<MotoType>(bike));
        for (std::size_t c = 0; c < swatchImages.size() && c < paint.size(); ++c) {
          if (eng::Image* image = swatchImages[c].Get()) image->colour = paint[c];
        }
      });
  eng::SceneObject& frame = ui::MakeGroup(garage, "MotoFrame");
  eng::SceneObject& priceTag = ui::MakeGroup(frame, "MotoPriceTag");
  priceTag.GetComponent<eng::UiRect>()->Place({0.5f, 0.0f}, {0.5f, 0.5f}, {0, 255}, {380, 60});
  eng::Label& motoPrice =
      ui::MakeLabelAt(priceTag, "motoPrice", {}, {0.5f, 0.5f}, {-60, 0}, {240, 60}, 48, kAmber);
  ui::MakeLabelAt(priceTag, "TXT_Coins", "TXT_Coins", {0.5f, 0.5f}, {120, 0}, {140, 50}, 30, kInk);
  priceTag.SetActive(false);
  eng::Ref<eng::SceneObject> tag = &priceTag;
  auto& lockFrame = frame.AddComponent<eng::Animator>();
  AddSwitchStates(lockFrame, "Lock", "Unlocked", "Locked", [tag](bool locked) {
    if (eng::SceneObject* shown = tag.Get()) shown->SetActive(locked);
  });

  auto& left = ui::MakeButton(garage, "MotoLeft", {}, {0.5f, 0.5f}, {-180, -20}, {60, 120}, kSlate);
  ui::MakeLabel(left.Owner(), "Arrow", {}, 60, kInk, "<");
  auto& right =
      ui::MakeButton(garage, "MotoRight", {}, {0.5f, 0.5f}, {180, -20}, {60, 120}, kSlate);
  ui::MakeLabel(right.Owner(), "Arrow", {}, 60, kInk, ">");

  // The "owned" mark holds the equip control, captioned "EQUIP" while it can be pressed and
  // "EQUIPPED" while the shown bike is the equipped one.
  eng::SceneObject& equipped = ui::MakeGroup(garage, "Equipped");
  equipped.GetComponent<eng::UiRect>()->Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, -250}, {280, 70});
  auto& equippedMark = equipped.AddComponent<eng::Animator>();
  AddPopupStates(equippedMark);
  auto& equip = ui::MakeButton(equipped, "SelectMoto", {}, {0.5f, 0.5f}, {0, 0}, {280, 70}, kTeal);
  eng::Label& equipCaption = ui::MakeLabel(equip.Owner(), "TXT_Equip", "TXT_Equip", 32, kInk);
  eng::Label& equippedCaption =
      ui::MakeLabel(equip.Owner(), "TXT_Purchased", "TXT_Purchased", 32, kInk);
  auto& caption = equip.Owner().AddComponent<StateCaption>();
  caption.button = &equip;
  caption.whenInteractable = &equipCaption.Owner();
  caption.otherwise = &equippedCaption.Owner();

  // The start control of an owned bike and, in its place, the offer of one not owned.
  auto& start =
      ui::MakeButton(garage, "ActiveMoto", "TXT_Play", {0.5f, 1.0f}, {0, -90}, {360, 100}, kAmber);
  auto& offerMoto = ui::MakeButton(garage, "OpenBuyMotoPopup", "TXT_Buy", {0.5f, 1.0f}, {0, -90},
                                   {360, 100}, kAmber);

  // The attribute panel.
  eng::SceneObject& panel =
      ui::MakePanel(garage, "Attributes", {0.0f, 0.5f}, {20, 20}, {400, 420}, kNight);
  ui::MakeLabelAt(panel, "TXT_MotoAttributes", "TXT_MotoAttributes", {0.5f, 0.0f}, {0, 15},
                  {380, 40}, 30, kAmber);
  auto& atributes = panel.AddComponent<Atributes>();
  atributes.basecolor = kTeal;
  atributes.extracolor = kAmber;
  const std::array<AttributeRow, 4> rows = {
      MakeAttributeRow(panel, 0, "TXT_MaxSpeed", "BarMAXSPEED", 95),
      MakeAttributeRow(panel, 1, "TXT_Accel", "BarACCELERATION", 170),
      MakeAttributeRow(panel, 2, "TXT_Handling", "BarHANDLING", 245),
      MakeAttributeRow(panel, 3, "TXT_Braking", "BarBRAKING", 320)};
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
  ui::MakeLabelAt(panel, "TXT_Coins", "TXT_Coins", {0.5f, 1.0f}, {-70, -20}, {140, 40}, 26, kInk);
  eng::Label& money2 =
      ui::MakeLabelAt(panel, "money2", {}, {0.5f, 1.0f}, {80, -15}, {160, 50}, 34, kAmber);

  // The popups, above everything else of the garage.
  const PurchasePopup buyMoto = MakePurchasePopup(garage, "BuyMotoPopup", "motoPricePOPUP",
                                                  "BuyMotoCycle", "CloseBuyMotoPopup");
  const PurchasePopup buyColor =
      MakePurchasePopup(garage, "BuyColorPopup", "motoPriceColorPOPUP", "BuyColor", "RefoundColor");
  const NoFundsPopup noFunds =
      MakeNoFundsPopup(garage, "NoFundsPopup", "textNoFounds", "OpenPopupCancel");
  const PurchasePopup buyPoint = MakePurchasePopup(garage, "AttributesBuyPopup", "moneyText",
                                                   "SetPlusAttribute", "CloseAttributesBuyPopup");
  const NoFundsPopup noFundsPoint = MakeNoFundsPopup(garage, "AttributesNoFundsPopup",
                                                     "nomoneyText", "CloseAttributesNoFundsPopup");
  atributes.popupbuy = buyPoint.popup.root;
  atributes.moneyText = buyPoint.price;
  atributes.popupNOfounds = noFundsPoint.popup.root;
  atributes.nomoneyText = noFundsPoint.shortfall;

  // The garage's logic comes alive last, once every controller it drives is there.
  eng::SceneObject& logic = engine.CreateObject("ShopChooseMoto", &garage);
  auto& shop = logic.AddComponent<ShopChooseMoto>();
  refs.shopChooseMoto = &shop;
  atributes._shop = &shop;
  shop.animmotos = display.GetComponent<eng::Animator>();
  shop.animcontainer = &lockFrame;
  shop.leftButton = &left;
  shop.rightButton = &right;
  shop.selectquippedmoto = &equip;
  shop.play = &start;
  shop.PlayBuy = &offerMoto;
  shop.closebuy = buyMoto.popup.animator;
  shop.buttonequipped = &equipped;
  shop.buttonequippedanim = &equippedMark;
  shop.buybutton = &offerMoto;
  shop.money = &money;
  shop.motoPrice = &motoPrice;
  shop.lambretaTexture.assign(BikePaints(MotoType::lambreta).begin(),
                              BikePaints(MotoType::lambreta).end());
  shop.crossTexture.assign(BikePaints(MotoType::cross).begin(), BikePaints(MotoType::cross).end());
  shop.harleyTexture.assign(BikePaints(MotoType::harley).begin(),
                            BikePaints(MotoType::harley).end());
  shop.raiabuzaTexture.assign(BikePaints(MotoType::hayabuza).begin(),
                              BikePaints(MotoType::hayabuza).end());
  shop.lambretaMesh = stage.paintedBody[0];
  shop.crossMesh = stage.paintedBody[1];
  shop.harleyMesh = stage.paintedBody[2];
  shop.raiabuzaMesh = stage.paintedBody[3];
  shop.colorButtons = swatches;
  shop.unlockedcolorButtons = colourOffers;
  shop.motoPricePOPUP = buyMoto.price;
  shop.motoPriceColorPOPUP = buyColor.price;
  shop.closebuyColor = buyColor.popup.animator;
  shop.popupNofounds = noFunds.popup.root;
  shop.textNoFounds = noFunds.shortfall;
  shop.buyColorPOPUP = buyColor.popup.root;
  shop.buyMotoPOPUP = buyMoto.popup.root;
  shop.money2 = &money2;

  // The garage tutorial page sits on the garage and closes with it.
  eng::Button* closeStorePage = nullptr;
  eng::SceneObject& storePage =
      MakeTutorialPage(garage, "TutorialStore", "TXT_Tuto2", "CloseTutorialStore", closeStorePage);
  storePage.AddComponent<CloseWhenLeft>();
  // The gameplay page and the tutorial logic sit on a canvas of their own above the ride.
  eng::SceneObject& tutorialCanvas = ui::MakeCanvas(engine, "Tutorial", 10);
  auto& tutorial = tutorialCanvas.AddComponent<Tutorial>();
  refs.tutorial = &tutorial;
  eng::Button* closeGameplayPage = nullptr;
  eng::SceneObject& gameplayPage = MakeTutorialPage(tutorialCanvas, "TutorialGameplay", "TXT_Tuto1",
                                                    "CloseTutorialGameplay", closeGameplayPage);
  tutorial.tutorialstore = &storePage;
  tutorial.tutorialgameplay = &gameplayPage;

  // --- Bindings ---
  Atributes* points = &atributes;
  ShopChooseMoto* s = &shop;
  eng::SceneObject* motoPopup = buyMoto.popup.root;
  eng::SceneObject* colorPopup = buyColor.popup.root;
  eng::SceneObject* noFundsPopup = noFunds.popup.root;
  eng::SceneObject* pointPopup = buyPoint.popup.root;
  eng::SceneObject* pointNoFunds = noFundsPoint.popup.root;
  left.onClick.Add([s] {
    sound::Browse();
    s->MotoLeft();
  });
  right.onClick.Add([s] {
    sound::Browse();
    s->MotoRight();
  });
  equip.onClick.Add([s] {
    sound::Secondary();
    s->SelectMoto();
  });
  offerMoto.onClick.Add([motoPopup] {
    sound::Primary();
    motoPopup->SetActive(true);
  });
  // A refused purchase leaves the not-enough-coins popup alone on the screen; its control
  // brings the purchase popup back.
  buyMoto.confirm->onClick.Add([s, motoPopup, noFundsPopup] {
    sound::Primary();
    s->BuyMotoCycle();
    if (noFundsPopup->ActiveSelf()) Fire(motoPopup, "Close");
  });
  buyMoto.cancel->onClick.Add([motoPopup] {
    sound::Secondary();
    Fire(motoPopup, "Close");
  });
  for (int c = 0; c < kColorsPerBike; ++c) {
    swatches[static_cast<std::size_t>(c)]->onClick.Add([s, c] {
      sound::Browse();
      s->SetColor(c);
    });
    colourOffers[static_cast<std::size_t>(c)]->onClick.Add([s, c, colorPopup] {
      sound::Browse();
      colorPopup->SetActive(true);
      s->SetPriceColor(c);
    });
  }
  buyColor.confirm->onClick.Add([s, colorPopup, noFundsPopup] {
    sound::Primary();
    s->BuyColor();
    if (noFundsPopup->ActiveSelf()) Fire(colorPopup, "Close");
  });
  buyColor.cancel->onClick.Add([s, colorPopup] {
    sound::Secondary();
    s->RefoundColor();
    Fire(colorPopup, "Close");
  });
  noFunds.ok->onClick.Add([s, noFundsPopup] {
    sound::Secondary();
    noFundsPopup->SetActive(false);
    s->OpenPopupCancel();
  });
  for (int a = 0; a < 4; ++a) {
    rows[static_cast<std::size_t>(a)].buy->onClick.Add([points, a, pointPopup] {
      sound::Primary();
      pointPopup->SetActive(true);
      points->PopUpAttributes(a);
    });
  }
  // Every confirm closes the popup, so a point is only ever sold after its own pick.
  buyPoint.confirm->onClick.Add([points, pointPopup] {
    sound::Primary();
    points->SetPlusAttribute();
    Fire(pointPopup, "Close");
  });
  buyPoint.cancel->onClick.Add([pointPopup] {
    sound::Secondary();
    Fire(pointPopup, "Close");
  });
  noFundsPoint.ok->onClick.Add([pointNoFunds] {
    sound::Secondary();
    pointNoFunds->SetActive(false);
  });

  // Starting a run from the garage: the equipped bike becomes the rider, then the gameplay
  // page (the first time) or the countdown.
  start.onClick.Add([r] {
    sound::Primary();
    ShopManager* holder = r->shopManager;
    holder->SelectMoto(SaveLoadMotoWexlo::GetActualMoto());
    holder->ActiveMoto();
    r->garageBackdrop->SetActive(false);
    r->rideHud->SetActive(true);
    // The garage is left: the back key now belongs to the ride.
    GameManager::fakescene = Fakescene::gameplay;
    r->tutorial->OpenGameplay();
  });
  eng::SceneObject* storeShown = &storePage;
  closeStorePage->onClick.Add([storeShown] {
    sound::Secondary();
    storeShown->SetActive(false);
  });
  // Closing the gameplay page begins the run's countdown.
  eng::SceneObject* gameplayShown = &gameplayPage;
  closeGameplayPage->onClick.Add([r, gameplayShown] {
    sound::Secondary();
    gameplayShown->SetActive(false);
    if (eng::SceneObject* counter = r->tutorial->counter.Get()) counter->SetActive(true);
  });
  // Entering the garage from the menu offers the garage page.
  if (eng::SceneObject* entry = refs.mainMenu->FindDescendant("SetFakeSceneStore")) {
    if (auto* button = entry->GetComponent<eng::Button>()) {
      button->onClick.Add([r] { r->tutorial->OpenTutorialStore(); });
    }
  }

  garage.SetActive(false);
}

void WireGarage(GamePlayRefs& refs) {
  refs.tutorial->counter = refs.countdown;
  // The ride-ready bikes are painted with the garage models' shared materials.
  const ShopChooseMoto& shop = *refs.shopChooseMoto;
  const eng::Ref<eng::MeshRenderer>* models[] = {&shop.lambretaMesh, &shop.crossMesh,
                                                 &shop.harleyMesh, &shop.raiabuzaMesh};
  for (std::size_t i = 0; i < refs.riders.size(); ++i) {
    CrabMovement* rider = refs.riders[i];
    eng::MeshRenderer* model = models[i]->Get();
    if (rider && model) UseBikePaint(rider->Owner(), static_cast<MotoType>(i), model->material);
  }
}

}  // namespace content
