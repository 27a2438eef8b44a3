// The garage screen's layout: on the left the bike display with its browse, equip, buy and
// start controls and the coin balance; on the right a panel of two pages, the attribute
// upgrades and the paint colours, chosen by two tabs.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "content/garage/BikePaint.h"
#include "content/garage/GarageGlue.h"
#include "content/scenes/GarageParts.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"
#include "content/ui/UiSounds.h"
#include "engine/graphics/Material.h"
#include "engine/ui/Panel.h"
#include "game/data/MotoBalanceamento.h"
#include "game/garage/GarageNumbers.h"
#include "game/garage/GarageTable.h"

namespace content {
namespace {

using namespace content::palette;
using glm::vec2;
using glm::vec4;

constexpr vec4 kSegmentEmpty{0.20f, 0.22f, 0.28f, 1.0f};
constexpr int kSegments = 10;          // the highest limit of any attribute
constexpr float kPanelWidth = 520.0f;  // the side panel of attributes and colours
constexpr float kMargin = 24.0f;

AttributeRow MakeAttributeRow(eng::SceneObject& page, int attribute, const char* captionRow,
                              const char* barName, float y) {
  AttributeRow row;
  ui::MakeLabelAt(page, captionRow,
                  {.rowId = captionRow,
                   .anchor = {0.0f, 0.0f},
                   .offset = {0, y},
                   .size = {360, 44},
                   .alignment = eng::TextAlign::MiddleLeft});
  eng::SceneObject& bar = ui::MakeGroup(page, barName);
  bar.GetComponent<eng::UiRect>()->Place(
      {.anchor = {0.0f, 0.0f}, .position = {0, y + 52}, .size = {340, 36}});
  for (int j = 0; j < kSegments; ++j) {
    const vec2 at{static_cast<float>(j) * 34.0f, 0.0f};
    for (bool filled : {false, true}) {
      eng::SceneObject& segment =
          bar.GetEngine().CreateObject((filled ? "Full" : "Empty") + std::to_string(j), &bar);
      segment.AddComponent<eng::UiRect>().Place(
          {.anchor = {0.0f, 0.0f}, .position = at, .size = {28, 36}});
      auto& image = segment.AddComponent<eng::Image>();
      image.colour = filled ? kTeal : kSegmentEmpty;
      image.raycastTarget = false;
      segment.SetActive(false);
      (filled ? row.full : row.empty).push_back(&segment);
    }
  }
  row.buy = &ui::MakeButton(page, "PopUpAttributes" + std::to_string(attribute),
                            {.text = "+",
                             .anchor = {1.0f, 0.0f},
                             .offset = {0, y},
                             .size = {ui::kThumb, ui::kThumb},
                             .colour = kAmber});
  row.buy->Owner()
      .FindChild("PopUpAttributes" + std::to_string(attribute) + "Caption")
      ->GetComponent<eng::Label>()
      ->fontSize = 64;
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

Tab MakeTab(eng::SceneObject& panel, const std::string& name, const char* captionRow, vec2 anchor,
            vec2 offset, const std::string& pageName) {
  Tab tab;
  tab.button = &ui::MakeButton(
      panel, name,
      {.rowId = captionRow, .anchor = anchor, .offset = offset, .size = {236, ui::kThumb}});
  tab.button->Owner().FindChild(captionRow)->GetComponent<eng::Label>()->fontSize = 32;
  tab.page = &ui::MakeGroup(panel, pageName);
  tab.page->GetComponent<eng::UiRect>()->Stretch({.offsetMin = {16, 128}, .offsetMax = {-16, -16}});
  auto& light = tab.button->Owner().AddComponent<TabLight>();
  light.page = tab.page;
  light.look = tab.button->Owner().GetComponent<eng::Image>();
  return tab;
}

// The tabs' clicks: each page is one of the side panel's, alive as long as its tab.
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

// The showroom's top: the back control and the coin balance.
void LayOutTopRow(eng::SceneObject& showroom, GarageLayout& layout) {
  layout.back = &ui::MakeButton(showroom, "Menubackbutton",
                                {.rowId = "TXT_Back",
                                 .anchor = {0.0f, 0.0f},
                                 .offset = {kMargin, kMargin},
                                 .size = {220, ui::kThumb + 8}});
  eng::SceneObject& purse = ui::MakePanel(
      showroom, "Coins",
      {.anchor = {1.0f, 0.0f}, .offset = {-kMargin, kMargin}, .size = {340, ui::kThumb + 8}});
  purse.GetComponent<eng::Panel>()->raycastTarget = false;
  ui::MakeLabelAt(purse, "TXT_Coins",
                  {.rowId = "TXT_Coins",
                   .anchor = {0.0f, 0.5f},
                   .offset = {20, 0},
                   .size = {130, 60},
                   .alignment = eng::TextAlign::MiddleLeft});
  layout.money = &ui::MakeLabelAt(purse, "money",
                                  {.anchor = {1.0f, 0.5f},
                                   .offset = {-20, 0},
                                   .size = {180, 70},
                                   .fontSize = 48,
                                   .colour = kAmber,
                                   .alignment = eng::TextAlign::MiddleRight});
}

// The frame's "Lock" shows the price tag of a bike not owned.
void LayOutPriceTag(eng::SceneObject& showroom, GarageLayout& layout) {
  eng::SceneObject& frame = ui::MakeGroup(showroom, "MotoFrame");
  eng::SceneObject& priceTag = ui::MakeGroup(frame, "MotoPriceTag");
  priceTag.GetComponent<eng::UiRect>()->Place(
      {.anchor = {0.5f, 1.0f}, .position = {0, -172}, .size = {420, 70}});
  layout.motoPrice = &ui::MakeLabelAt(priceTag, "motoPrice",
                                      {.anchor = {0.0f, 0.5f},
                                       .size = {250, 70},
                                       .fontSize = 56,
                                       .colour = kAmber,
                                       .alignment = eng::TextAlign::MiddleRight});
  ui::MakeLabelAt(priceTag, "TXT_Coins",
                  {.rowId = "TXT_Coins",
                   .anchor = {1.0f, 0.5f},
                   .size = {150, 56},
                   .fontSize = 34,
                   .alignment = eng::TextAlign::MiddleLeft});
  priceTag.SetActive(false);
  eng::Ref<eng::SceneObject> tag = &priceTag;
  layout.lockFrame = &frame.AddComponent<eng::Animator>();
  AddSwitchStates(*layout.lockFrame, "Lock", "Unlocked", "Locked", [tag](bool locked) {
    if (eng::SceneObject* shown = tag.Get()) shown->SetActive(locked);
  });
}

// The "owned" mark holds the equip control, captioned "EQUIP" while it can be pressed and
// "EQUIPPED" while the shown bike is the equipped one; the start control of an owned bike
// beside it, and in its place the offer of one not owned.
void LayOutBottomRow(eng::SceneObject& showroom, GarageLayout& layout) {
  const vec2 bottomRow{0.5f, 1.0f};
  eng::SceneObject& equipped = ui::MakeGroup(showroom, "Equipped");
  layout.equipped = &equipped;
  equipped.GetComponent<eng::UiRect>()->Place(
      {.anchor = bottomRow, .position = {-150, -kMargin}, .size = {260, 120}});
  layout.equippedMark = &equipped.AddComponent<eng::Animator>();
  AddPopupStates(*layout.equippedMark);
  auto& equip = ui::MakeButton(equipped, "SelectMoto", {.size = {260, 120}, .colour = kTeal});
  layout.equip = &equip;
  eng::Label& equipCaption = ui::MakeLabel(equip.Owner(), "TXT_Equip", "TXT_Equip", 36, kInk);
  eng::Label& equippedCaption =
      ui::MakeLabel(equip.Owner(), "TXT_Purchased", "TXT_Purchased", 36, kInk);
  for (eng::Label* caption : {&equipCaption, &equippedCaption}) {
    caption->Owner().GetComponent<eng::UiRect>()->Stretch(
        {.offsetMin = {12, 0}, .offsetMax = {-12, 0}});
  }
  auto& caption = equip.Owner().AddComponent<StateCaption>();
  caption.button = &equip;
  caption.whenInteractable = &equipCaption.Owner();
  caption.otherwise = &equippedCaption.Owner();
  layout.start = &ui::MakeButton(showroom, "ActiveMoto",
                                 {.rowId = "TXT_Play",
                                  .anchor = bottomRow,
                                  .offset = {170, -kMargin},
                                  .size = {300, 120},
                                  .colour = kAmber});
  layout.offerMoto = &ui::MakeButton(showroom, "OpenBuyMotoPopup",
                                     {.rowId = "TXT_Buy",
                                      .anchor = bottomRow,
                                      .offset = {170, -kMargin},
                                      .size = {300, 120},
                                      .colour = kAmber});
}

// The bike display, left of the side panel: the bike's name over the stage, where the
// garage's camera shows the bike, the browse controls either side of it. Returns the
// display's name label.
eng::Label& LayOutShowroom(eng::SceneObject& garage, GarageLayout& layout) {
  eng::SceneObject& showroom = ui::MakeGroup(garage, "Showroom");
  showroom.GetComponent<eng::UiRect>()->Stretch({.offsetMax = {-(kPanelWidth + kMargin), 0}});
  LayOutTopRow(showroom, layout);
  eng::SceneObject& display = ui::MakeGroup(showroom, "MotoDisplay");
  eng::Label& name = ui::MakeLabelAt(
      display, "MotoName",
      {.anchor = {0.5f, 0.0f}, .offset = {0, 148}, .size = {440, 72}, .fontSize = 60});
  eng::SceneObject& stageArea = ui::MakeGroup(showroom, "MotoStage");
  stageArea.GetComponent<eng::UiRect>()->Stretch(
      {.offsetMin = {150, 230}, .offsetMax = {-150, -250}});
  layout.stage.root->GetComponentInChildren<StageLens>()->area =
      stageArea.GetComponent<eng::UiRect>();
  layout.left = &ui::MakeButton(
      stageArea, "MotoLeft",
      {.text = "<", .anchor = {0.0f, 0.5f}, .offset = {-126, 0}, .size = {ui::kThumb, 170}});
  layout.right = &ui::MakeButton(
      stageArea, "MotoRight",
      {.text = ">", .anchor = {1.0f, 0.5f}, .offset = {126, 0}, .size = {ui::kThumb, 170}});
  for (eng::Button* arrow : {layout.left, layout.right}) {
    arrow->Owner()
        .FindChild(arrow->Owner().Name() + "Caption")
        ->GetComponent<eng::Label>()
        ->fontSize = 64;
  }
  // The display's controller brings bike "MotoN" into view, names it and shows its paints
  // on the swatches (see ShowBikeOnDisplay).
  layout.displayStates = &display.AddComponent<eng::Animator>();
  LayOutPriceTag(showroom, layout);
  LayOutBottomRow(showroom, layout);
  return name;
}

// The attributes page: a row per attribute, and the coin balance.
void LayOutAttributesPage(eng::SceneObject& points, GarageLayout& layout) {
  layout.attributes = {MakeAttributeRow(points, 0, "TXT_MaxSpeed", "BarMAXSPEED", 0),
                       MakeAttributeRow(points, 1, "TXT_Accel", "BarACCELERATION", 108),
                       MakeAttributeRow(points, 2, "TXT_Handling", "BarHANDLING", 216),
                       MakeAttributeRow(points, 3, "TXT_Braking", "BarBRAKING", 324)};
  ui::MakeLabelAt(points, "TXT_Coins",
                  {.rowId = "TXT_Coins",
                   .anchor = {0.0f, 0.0f},
                   .offset = {0, 436},
                   .size = {160, 48},
                   .fontSize = 30,
                   .alignment = eng::TextAlign::MiddleLeft});
  layout.money2 = &ui::MakeLabelAt(points, "money2",
                                   {.anchor = {0.0f, 0.0f},
                                    .offset = {160, 432},
                                    .size = {220, 56},
                                    .fontSize = 40,
                                    .colour = kAmber,
                                    .alignment = eng::TextAlign::MiddleLeft});
}

// The colours page: a card per colour, its swatch (chooses it once owned; its controller
// shows a lock while it is not) with its purchase control beneath; under them what a colour
// of the shown bike costs, before its offer is opened. Returns that price label.
eng::Label& LayOutColoursPage(eng::SceneObject& colours, GarageLayout& layout) {
  for (int c = 0; c < kColorsPerBike; ++c) {
    const float x = 124.0f * static_cast<float>(c);
    auto& swatch = ui::MakeButton(
        colours, "SetColor" + std::to_string(c),
        {.anchor = {0.0f, 0.0f}, .offset = {x, 0}, .size = {112, 180}, .colour = kInk});
    eng::Label& lock = ui::MakeLabel(swatch.Owner(), "TXT_Lock", "TXT_Lock", 30, kInkDark);
    eng::Ref<eng::SceneObject> lockMark = &lock.Owner();
    AddSwitchStates(swatch.Owner().AddComponent<eng::Animator>(), "Unlocked", "Locked", "Unlocked",
                    [lockMark](bool unlocked) {
                      if (eng::SceneObject* mark = lockMark.Get()) mark->SetActive(!unlocked);
                    });
    layout.swatches.push_back(&swatch);
    auto& offer = ui::MakeButton(colours, "SetPriceColor" + std::to_string(c),
                                 {.rowId = "TXT_Buy",
                                  .anchor = {0.0f, 0.0f},
                                  .offset = {x, 196},
                                  .size = {112, ui::kThumb},
                                  .colour = kTeal});
    offer.Owner().FindChild("TXT_Buy")->GetComponent<eng::Label>()->fontSize = 34;
    layout.colourOffers.push_back(&offer);
  }
  eng::Label& colourPrice = ui::MakeLabelAt(colours, "ColorPrice",
                                            {.anchor = {0.5f, 0.0f},
                                             .offset = {-90, 316},
                                             .size = {240, 64},
                                             .fontSize = 48,
                                             .colour = kAmber,
                                             .alignment = eng::TextAlign::MiddleRight});
  ui::MakeLabelAt(colours, "TXT_Coins",
                  {.rowId = "TXT_Coins",
                   .anchor = {0.5f, 0.0f},
                   .offset = {124, 322},
                   .size = {160, 52},
                   .alignment = eng::TextAlign::MiddleLeft});
  return colourPrice;
}

// The side panel: attributes and colours, a page each.
eng::Label& LayOutSidePanel(eng::SceneObject& garage, GarageLayout& layout) {
  eng::SceneObject& panel =
      ui::MakePanel(garage, "Upgrades", {.anchor = {1.0f, 0.0f}, .size = {0, 0}});
  layout.panel = &panel;
  panel.GetComponent<eng::UiRect>()->Stretch({.anchorMin = {1, 0},
                                              .offsetMin = {-(kPanelWidth + kMargin), kMargin},
                                              .offsetMax = {-kMargin, -kMargin}});
  const Tab attributesTab = MakeTab(panel, "OpenAttributes", "TXT_MotoAttributes", {0.0f, 0.0f},
                                    {16, 16}, "AttributesPage");
  const Tab coloursTab =
      MakeTab(panel, "OpenColors", "TXT_MotoColors", {1.0f, 0.0f}, {-16, 16}, "ColorsPage");
  LinkTabs(attributesTab, coloursTab);
  coloursTab.page->SetActive(false);
  LayOutAttributesPage(*attributesTab.page, layout);
  return LayOutColoursPage(*coloursTab.page, layout);
}

// While the display shows a bike: only its model on the stage, its name, the price of its
// colours and its paints on the swatches.
void ShowBikeOnDisplay(const GarageLayout& layout, eng::Label& name, eng::Label& colourPrice) {
  std::array<eng::Ref<eng::SceneObject>, 4> models;
  for (std::size_t i = 0; i < models.size(); ++i) models[i] = layout.stage.models[i];
  std::vector<eng::Ref<eng::Image>> swatchImages;
  for (const eng::Ref<eng::Button>& swatch : layout.swatches) {
    swatchImages.push_back(swatch->Owner().GetComponent<eng::Image>());
  }
  eng::Ref<eng::Label> shownName = &name;
  eng::Ref<eng::Label> shownPrice = &colourPrice;
  AddDisplayStates(*layout.displayStates, [models, shownName, swatchImages, shownPrice](int bike) {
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
}

}  // namespace

std::string BikeName(int bike) {
  const MotoBalanceamentoRow* row =
      MotoBalanceamento::Instance().GetRow(static_cast<MotoBalanceamento::rowIds>(bike));
  return row ? std::string(row->GetStringData("NOME")) : std::string();
}

GarageLayout LayOutGarage(eng::Engine& engine, eng::SceneObject& garage) {
  GarageLayout layout;
  // The models, painted with one shared material per kind (the ride-ready bikes take the
  // same materials in WireGarage).
  std::array<std::shared_ptr<eng::Material>, 4> paints;
  for (int i = 0; i < 4; ++i)
    paints[static_cast<std::size_t>(i)] = MakeBikePaint(static_cast<MotoType>(i));
  layout.stage = BuildGarageStage(engine, garage, paints);
  eng::Label& name = LayOutShowroom(garage, layout);
  eng::Label& colourPrice = LayOutSidePanel(garage, layout);
  ShowBikeOnDisplay(layout, name, colourPrice);
  return layout;
}

}  // namespace content
