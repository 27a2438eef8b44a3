// The garage screen: on the left the bike display with its browse, equip, buy and start
// controls and the coin balance; on the right a panel of two pages, the attribute upgrades
// and the paint colours, chosen by two tabs; the purchase popups of bikes, colours and points,
// the not-enough-coins popups, and the two tutorial pages (content/scenes/GaragePopups.h).
//
// Controls are named after the operation they call; a control that only opens or closes a
// popup or a page is Open.../Close... followed by its name.
#include <array>
#include <memory>
#include <string>

#include "content/garage/BikePaint.h"
#include "content/garage/GarageGlue.h"
#include "content/garage/GarageStage.h"
#include "content/scenes/GamePlayParts.h"
#include "content/scenes/GaragePopups.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiSounds.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "game/data/English.h"
#include "game/data/MotoBalanceamento.h"
#include "game/garage/Atributes.h"
#include "game/garage/GarageNumbers.h"
#include "game/garage/GarageTable.h"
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
constexpr int kSegments = 10;         // the highest limit of any attribute
constexpr float kPanelWidth = 520.0f;  // the side panel of attributes and colours
constexpr float kMargin = 24.0f;

void Fire(eng::SceneObject* popup, const char* trigger) {
  if (auto* anim = popup ? popup->GetComponent<eng::Animator>() : nullptr)
    anim->SetTrigger(trigger);
}

std::string RowText(English::rowIds id) {
  const EnglishRow* row = English::Instance().GetRow(id);
  return row ? std::string(row->GetStringData("TEXT")) : std::string();
}

std::string BikeName(int bike) {
  const MotoBalanceamentoRow* row =
      MotoBalanceamento::Instance().GetRow(static_cast<MotoBalanceamento::rowIds>(bike));
  return row ? std::string(row->GetStringData("NOME")) : std::string();
}

// One attribute's row of the attributes page: its caption over a bar of empty segments with
// a filled segment drawn over each, and its buy control at the right.
struct AttributeRow {
  std::vector<eng::Ref<eng::SceneObject>> empty, full;
  eng::Button* buy = nullptr;
};

AttributeRow MakeAttributeRow(eng::SceneObject& page, int attribute, const char* captionRow,
                              const char* barName, float y) {
  AttributeRow row;
  ui::MakeLabelAt(page, captionRow, captionRow, {0.0f, 0.0f}, {0, y}, {360, 44}, 32, kInk)
      .alignment = eng::TextAlign::MiddleLeft;
  eng::SceneObject& bar = ui::MakeGroup(page, barName);
  bar.GetComponent<eng::UiRect>()->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {0, y + 52}, {340, 36});
  for (int j = 0; j < kSegments; ++j) {
    const vec2 at{static_cast<float>(j) * 34.0f, 0.0f};
    for (bool filled : {false, true}) {
      eng::SceneObject& segment =
          bar.GetEngine().CreateObject((filled ? "Full" : "Empty") + std::to_string(j), &bar);
      segment.AddComponent<eng::UiRect>().Place({0.0f, 0.0f}, {0.0f, 0.0f}, at, {28, 36});
      auto& image = segment.AddComponent<eng::Image>();
      image.colour = filled ? kTeal : kSegmentEmpty;
      image.raycastTarget = false;
      segment.SetActive(false);
      (filled ? row.full : row.empty).push_back(&segment);
    }
  }
  row.buy = &ui::MakeButton(page, "PopUpAttributes" + std::to_string(attribute), {}, {1.0f, 0.0f},
                            {0, y}, {ui::kThumb, ui::kThumb}, kAmber, "+");
  row.buy->Owner().FindChild("PopUpAttributes" + std::to_string(attribute) + "Caption")
      ->GetComponent<eng::Label>()->fontSize = 64;
  return row;
}

// A tab of the side panel: shows its page and hides the other, and is drawn lit while its
// page is the one shown.
struct Tab {
  eng::Button* button = nullptr;
  eng::SceneObject* page = nullptr;
};

class TabLight : public eng::Component {
 public:
  eng::Ref<eng::SceneObject> page;
  eng::Ref<eng::Image> look;
  void OnFrame() override {
    const eng::SceneObject* shown = page.Get();
    const bool lit = shown && shown->ActiveSelf();
    if (eng::Image* image = look.Get()) image->colour = lit ? kAmber : kSlate;
  }
};

Tab MakeTab(eng::SceneObject& panel, const std::string& name, const char* captionRow,
            vec2 anchor, vec2 offset, const std::string& pageName) {
  Tab tab;
  tab.button = &ui::MakeButton(panel, name, captionRow, anchor, offset, {236, ui::kThumb}, kSlate);
  tab.button->Owner().FindChild(captionRow)->GetComponent<eng::Label>()->fontSize = 32;
  tab.page = &ui::MakeGroup(panel, pageName);
  tab.page->GetComponent<eng::UiRect>()->Stretch({0, 0}, {1, 1}, {16, 128}, {-16, -16});
  auto& light = tab.button->Owner().AddComponent<TabLight>();
  light.page = tab.page;
  light.look = tab.button->Owner().GetComponent<eng::Image>();
  return tab;
}

void LinkTabs(const Tab& a, const Tab& b) {
  for (const auto& [mine, other] : {std::pair{a, b}, std::pair{b, a}}) {
    eng::SceneObject* shown = mine.page;
    eng::SceneObject* hidden = other.page;
    mine.button->onClick.Add([shown, hidden] {
      sound::Secondary();
      hidden->SetActive(false);
      shown->SetActive(true);
    });
  }
}

}  // namespace

void BuildGarage(eng::Engine& engine, GamePlayRefs& refs) {
  // The stage behind the garage shows through: the backdrop is only there for the flow
  // (UI_Manager shows and hides it with the garage).
  refs.garageBackdrop = &ui::MakeBackdrop(*refs.hud, "ShopBackground", kTransparent);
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

  // --- The bike display, left of the side panel ---
  eng::SceneObject& showroom = ui::MakeGroup(garage, "Showroom");
  showroom.GetComponent<eng::UiRect>()->Stretch({0, 0}, {1, 1}, {0, 0},
                                                {-(kPanelWidth + kMargin), 0});
  auto& back = ui::MakeButton(showroom, "Menubackbutton", "TXT_Back", {0.0f, 0.0f},
                              {kMargin, kMargin}, {220, ui::kThumb + 8}, kSlate);
  back.onClick.Add([r] {
    sound::Secondary();
    r->uiManager->Menubackbutton();
    r->gameManager->SetFakeSceneMenu();
  });
  eng::SceneObject& purse =
      ui::MakePanel(showroom, "Coins", {1.0f, 0.0f}, {-kMargin, kMargin}, {340, ui::kThumb + 8},
                    kNight);
  purse.GetComponent<eng::Panel>()->raycastTarget = false;
  ui::MakeLabelAt(purse, "TXT_Coins", "TXT_Coins", {0.0f, 0.5f}, {20, 0}, {130, 60}, 32, kInk)
      .alignment = eng::TextAlign::MiddleLeft;
  eng::Label& money =
      ui::MakeLabelAt(purse, "money", {}, {1.0f, 0.5f}, {-20, 0}, {180, 70}, 48, kAmber);
  money.alignment = eng::TextAlign::MiddleRight;

  // The bike's name over the stage, where the garage's camera shows the bike; the browse
  // controls either side of it.
  eng::SceneObject& display = ui::MakeGroup(showroom, "MotoDisplay");
  eng::Label& name =
      ui::MakeLabelAt(display, "MotoName", {}, {0.5f, 0.0f}, {0, 148}, {440, 72}, 60, kInk);
  eng::SceneObject& stageArea = ui::MakeGroup(showroom, "MotoStage");
  stageArea.GetComponent<eng::UiRect>()->Stretch({0, 0}, {1, 1}, {150, 230}, {-150, -250});
  stage.root->GetComponentInChildren<StageLens>()->area = stageArea.GetComponent<eng::UiRect>();
  auto& left = ui::MakeButton(stageArea, "MotoLeft", {}, {0.0f, 0.5f}, {-126, 0},
                              {ui::kThumb, 170}, kSlate, "<");
  auto& right = ui::MakeButton(stageArea, "MotoRight", {}, {1.0f, 0.5f}, {126, 0},
                               {ui::kThumb, 170}, kSlate, ">");
  for (eng::Button* arrow : {&left, &right}) {
    arrow->Owner().FindChild(arrow->Owner().Name() + "Caption")->GetComponent<eng::Label>()
        ->fontSize = 64;
  }

  // The side panel's swatches show the shown bike's paints.
  std::vector<eng::Ref<eng::Button>> swatches, colourOffers;
  std::vector<eng::Ref<eng::Image>> swatchImages;
  std::array<eng::Ref<eng::SceneObject>, 4> models;
  for (int i = 0; i < 4; ++i)
    models[static_cast<std::size_t>(i)] = stage.models[static_cast<std::size_t>(i)];
  eng::Ref<eng::Label> shownName = &name;
  // The display's controller brings bike "MotoN" into view, names it and shows its paints
  // on the swatches (filled in below).
  auto& displayStates = display.AddComponent<eng::Animator>();

  // The frame's "Lock" shows the price tag of a bike not owned.
  eng::SceneObject& frame = ui::MakeGroup(showroom, "MotoFrame");
  eng::SceneObject& priceTag = ui::MakeGroup(frame, "MotoPriceTag");
  priceTag.GetComponent<eng::UiRect>()->Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -172}, {420, 70});
  eng::Label& motoPrice =
      ui::MakeLabelAt(priceTag, "motoPrice", {}, {0.0f, 0.5f}, {0, 0}, {250, 70}, 56, kAmber);
  motoPrice.alignment = eng::TextAlign::MiddleRight;
  ui::MakeLabelAt(priceTag, "TXT_Coins", "TXT_Coins", {1.0f, 0.5f}, {0, 0}, {150, 56}, 34, kInk)
      .alignment = eng::TextAlign::MiddleLeft;
  priceTag.SetActive(false);
  eng::Ref<eng::SceneObject> tag = &priceTag;
  auto& lockFrame = frame.AddComponent<eng::Animator>();
  AddSwitchStates(lockFrame, "Lock", "Unlocked", "Locked", [tag](bool locked) {
    if (eng::SceneObject* shown = tag.Get()) shown->SetActive(locked);
  });

  // The "owned" mark holds the equip control, captioned "EQUIP" while it can be pressed and
  // "EQUIPPED" while the shown bike is the equipped one; the start control of an owned bike
  // beside it, and in its place the offer of one not owned.
  const vec2 bottomRow{0.5f, 1.0f};
  eng::SceneObject& equipped = ui::MakeGroup(showroom, "Equipped");
  equipped.GetComponent<eng::UiRect>()->Place(bottomRow, bottomRow, {-150, -kMargin}, {260, 120});
  auto& equippedMark = equipped.AddComponent<eng::Animator>();
  AddPopupStates(equippedMark);
  auto& equip = ui::MakeButton(equipped, "SelectMoto", {}, {0.5f, 0.5f}, {0, 0}, {260, 120}, kTeal);
  eng::Label& equipCaption = ui::MakeLabel(equip.Owner(), "TXT_Equip", "TXT_Equip", 36, kInk);
  eng::Label& equippedCaption =
      ui::MakeLabel(equip.Owner(), "TXT_Purchased", "TXT_Purchased", 36, kInk);
  for (eng::Label* caption : {&equipCaption, &equippedCaption}) {
    caption->Owner().GetComponent<eng::UiRect>()->Stretch({0, 0}, {1, 1}, {12, 0}, {-12, 0});
  }
  auto& caption = equip.Owner().AddComponent<StateCaption>();
  caption.button = &equip;
  caption.whenInteractable = &equipCaption.Owner();
  caption.otherwise = &equippedCaption.Owner();
  auto& start = ui::MakeButton(showroom, "ActiveMoto", "TXT_Play", bottomRow, {170, -kMargin},
                               {300, 120}, kAmber);
  auto& offerMoto = ui::MakeButton(showroom, "OpenBuyMotoPopup", "TXT_Buy", bottomRow,
                                   {170, -kMargin}, {300, 120}, kAmber);

  // --- The side panel: attributes and colours, a page each ---
  eng::SceneObject& panel = ui::MakePanel(garage, "Upgrades", {1.0f, 0.0f}, {0, 0}, {0, 0}, kNight);
  panel.GetComponent<eng::UiRect>()->Stretch({1, 0}, {1, 1}, {-(kPanelWidth + kMargin), kMargin},
                                             {-kMargin, -kMargin});
  const Tab attributesTab = MakeTab(panel, "OpenAttributes", "TXT_MotoAttributes", {0.0f, 0.0f},
                                    {16, 16}, "AttributesPage");
  const Tab coloursTab =
      MakeTab(panel, "OpenColors", "TXT_MotoColors", {1.0f, 0.0f}, {-16, 16}, "ColorsPage");
  LinkTabs(attributesTab, coloursTab);
  coloursTab.page->SetActive(false);

  eng::SceneObject& points = *attributesTab.page;
  auto& atributes = panel.AddComponent<Atributes>();
  atributes.basecolor = kTeal;
  atributes.extracolor = kAmber;
  const std::array<AttributeRow, 4> rows = {
      MakeAttributeRow(points, 0, "TXT_MaxSpeed", "BarMAXSPEED", 0),
      MakeAttributeRow(points, 1, "TXT_Accel", "BarACCELERATION", 108),
      MakeAttributeRow(points, 2, "TXT_Handling", "BarHANDLING", 216),
      MakeAttributeRow(points, 3, "TXT_Braking", "BarBRAKING", 324)};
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
  ui::MakeLabelAt(points, "TXT_Coins", "TXT_Coins", {0.0f, 0.0f}, {0, 436}, {160, 48}, 30, kInk)
      .alignment = eng::TextAlign::MiddleLeft;
  eng::Label& money2 =
      ui::MakeLabelAt(points, "money2", {}, {0.0f, 0.0f}, {160, 432}, {220, 56}, 40, kAmber);
  money2.alignment = eng::TextAlign::MiddleLeft;

  // A card per colour: its swatch (chooses it once owned; its controller shows a lock while
  // it is not) with its purchase control beneath.
  eng::SceneObject& colours = *coloursTab.page;
  for (int c = 0; c < kColorsPerBike; ++c) {
    const float x = 124.0f * static_cast<float>(c);
    auto& swatch = ui::MakeButton(colours, "SetColor" + std::to_string(c), {}, {0.0f, 0.0f},
                                  {x, 0}, {112, 180}, kInk);
    eng::Label& lock = ui::MakeLabel(swatch.Owner(), "TXT_Lock", "TXT_Lock", 30, kInkDark);
    eng::Ref<eng::SceneObject> lockMark = &lock.Owner();
    AddSwitchStates(swatch.Owner().AddComponent<eng::Animator>(), "Unlocked", "Locked", "Unlocked",
                    [lockMark](bool unlocked) {
                      if (eng::SceneObject* mark = lockMark.Get()) mark->SetActive(!unlocked);
                    });
    swatches.push_back(&swatch);
    swatchImages.push_back(swatch.Owner().GetComponent<eng::Image>());
    auto& offer = ui::MakeButton(colours, "SetPriceColor" + std::to_string(c), "TXT_Buy",
                                 {0.0f, 0.0f}, {x, 196}, {112, ui::kThumb}, kTeal);
    offer.Owner().FindChild("TXT_Buy")->GetComponent<eng::Label>()->fontSize = 34;
    colourOffers.push_back(&offer);
  }
  // What a colour of the shown bike costs, before its offer is opened.
  eng::Label& colourPrice =
      ui::MakeLabelAt(colours, "ColorPrice", {}, {0.5f, 0.0f}, {-90, 316}, {240, 64}, 48, kAmber);
  colourPrice.alignment = eng::TextAlign::MiddleRight;
  ui::MakeLabelAt(colours, "TXT_Coins", "TXT_Coins", {0.5f, 0.0f}, {124, 322}, {160, 52}, 32,
                  kInk)
      .alignment = eng::TextAlign::MiddleLeft;
  eng::Ref<eng::Label> shownPrice = &colourPrice;
  AddDisplayStates(displayStates, [models, shownName, swatchImages, shownPrice](int bike) {
    for (int i = 0; i < 4; ++i) {
      if (eng::SceneObject* model = models[static_cast<std::size_t>(i)].Get())
        model->SetActive(i == bike);
    }
    if (eng::Label* label = shownName.Get()) label->SetText(BikeName(bike));
    const auto price = garage::IntegerCell(garage::BikeRowName(bike), "COLOR PRICE");
    if (eng::Label* label = shownPrice.Get()) {
      label->SetText(price ? garage::GroupedCount(*price) : std::string());
    }
    const auto& paint = BikePaints(static_cast<MotoType>(bike));
    for (std::size_t c = 0; c < swatchImages.size() && c < paint.size(); ++c) {
      if (eng::Image* image = swatchImages[c].Get()) image->colour = paint[c];
    }
  });

  // The popups, above everything else of the garage.
  const PurchasePopup buyMoto = MakePurchasePopup(
      garage, {"BuyMotoPopup", "motoPricePOPUP", "BuyMotoCycle", "CloseBuyMotoPopup"});
  const PurchasePopup buyColor = MakeColourPurchasePopup(
      garage, {"BuyColorPopup", "motoPriceColorPOPUP", "BuyColor", "RefoundColor"});
  const NoFundsPopup noFunds =
      MakeNoFundsPopup(garage, "NoFundsPopup", "textNoFounds", "OpenPopupCancel");
  const PurchasePopup buyPoint = MakePurchasePopup(
      garage, {"AttributesBuyPopup", "moneyText", "SetPlusAttribute", "CloseAttributesBuyPopup"});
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
  shop.animmotos = &displayStates;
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
  // The gameplay page also says how the wheelie bonus is earned.
  eng::SceneObject& gameplayPage =
      MakeTutorialPage(tutorialCanvas, "TutorialGameplay", "TXT_Tuto1", "CloseTutorialGameplay",
                       closeGameplayPage, "TXT_WheelieHint");
  tutorial.tutorialstore = &storePage;
  tutorial.tutorialgameplay = &gameplayPage;

  // --- Bindings ---
  Atributes* seller = &atributes;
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
  // Each offer names what it sells.
  eng::Label* motoItem = buyMoto.item;
  offerMoto.onClick.Add([s, motoPopup, motoItem] {
    sound::Primary();
    motoItem->SetText(BikeName(s->GetIndex()));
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
    eng::Label* colorItem = buyColor.item;
    eng::Image* chip = buyColor.chip;
    colourOffers[static_cast<std::size_t>(c)]->onClick.Add([s, c, colorPopup, colorItem, chip] {
      sound::Browse();
      colorItem->SetText(BikeName(s->GetIndex()));
      const auto& paint = BikePaints(static_cast<MotoType>(s->GetIndex()));
      chip->colour = paint[static_cast<std::size_t>(c)];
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
  constexpr English::rowIds kAttributeRows[] = {English::rowIds::TXT_MaxSpeed,
                                                  English::rowIds::TXT_Accel,
                                                  English::rowIds::TXT_Handling,
                                                  English::rowIds::TXT_Braking};
  eng::Label* pointItem = buyPoint.item;
  for (int a = 0; a < 4; ++a) {
    const std::string item = RowText(kAttributeRows[a]) + " +1";
    rows[static_cast<std::size_t>(a)].buy->onClick.Add([seller, a, pointPopup, pointItem, item] {
      sound::Primary();
      pointItem->SetText(item);
      pointPopup->SetActive(true);
      seller->PopUpAttributes(a);
    });
  }
  // Every confirm closes the popup, so a point is only ever sold after its own pick.
  buyPoint.confirm->onClick.Add([seller, pointPopup] {
    sound::Primary();
    seller->SetPlusAttribute();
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
