/*
 * Builds the garage's modal dialogs and hands back raw pointers to the parts that other code fills
 * in and binds. MakePopup makes the hidden root, box and animator for the purchase and
 * not-enough-coins popups; their builders then add labels, an amount with its unit, and buttons.
 * Tutorial pages go straight to the dialog maker and get no animator, so they are shown and hidden
 * by their active flag. Labels for the item, price and shortfall start without text, which has to
 * be set before a popup is opened.
 */
#include "content/scenes/GaragePopups.h"

#include "content/garage/GarageGlue.h"
#include "content/ui/Palette.h"
#include "content/ui/UiKit.h"

namespace content {
namespace {

using namespace content::palette;
using glm::vec2;

// The scene's own words that the text table has no row for.
constexpr const char* kNotEnoughCoins = "NOT ENOUGH COINS";

// The unit after an amount: shown only while the amount's label holds a number, so that
// "COINS" never follows a text such as an attribute's "at its limit".
class UnitAfterNumber : public eng::Component {
 public:
  eng::Ref<eng::Label> amount;
  eng::Ref<eng::SceneObject> unit;
  void OnFrame() override {
    const eng::Label* label = amount.Get();
    // Only the first character is tested: "1200" shows the unit, while an empty label, a word or
    // "-5" hides it. The empty test must come before the index.
    const bool number =
        label && !label->Text().empty() && label->Text()[0] >= '0' && label->Text()[0] <= '9';
    if (eng::SceneObject* shown = unit.Get()) shown->SetActive(number);
  }
};

// The dialog's root carries the animator, so the returned `animator` and `root` belong to the same
// object. It is left inactive here, and the builders go on adding children to the box while it is
// hidden.
Popup MakePopup(eng::SceneObject& parent, const std::string& name, const ui::DialogDef& def) {
  const ui::Dialog dialog = ui::MakeDialog(parent, name, def);
  auto& animator = dialog.root->AddComponent<eng::Animator>();
  AddPopupStates(animator);
  dialog.root->SetActive(false);
  return {dialog.root, dialog.box, &animator};
}

// An amount in big figures with "COINS" after it, the pair centred at `y` in `box`.
eng::Label& AmountInCoins(eng::SceneObject& box, const std::string& name, float y) {
  // The two labels meet at a fixed seam: the amount spans -260 to 60 about the box's centre and is
  // right-aligned, the unit spans 76 to 256 and is left-aligned. A longer number therefore grows
  // leftwards and the unit stays put. The pair needs a box about 520 wide.
  eng::Label& amount = ui::MakeLabelAt(box, name,
                                       {.anchor = {0.5f, 0.0f},
                                        .offset = {-100, y},
                                        .size = {320, 80},
                                        .fontSize = 60,
                                        .colour = kAmber,
                                        .alignment = eng::TextAlign::MiddleRight});
  // The 8 added to `y` centres the 64-high unit on the 80-high amount: both have their middle at y
  // + 40.
  eng::Label& unit = ui::MakeLabelAt(box, "TXT_Coins",
                                     {.rowId = "TXT_Coins",
                                      .anchor = {0.5f, 0.0f},
                                      .offset = {166, y + 8},
                                      .size = {180, 64},
                                      .fontSize = 36,
                                      .alignment = eng::TextAlign::MiddleLeft});
  // The component sits on the box, not on the unit label it switches on and off.
  auto& follow = box.AddComponent<UnitAfterNumber>();
  follow.amount = &amount;
  follow.unit = &unit.Owner();
  return amount;
}

// Needs `p.popup.root` already set, so it runs after MakePopup. The buttons hang from the box's
// bottom corners, which lets the same offsets serve both the fixed-size box and the stretched one.
void AddAnswers(PurchasePopup& p, eng::SceneObject& box, const PurchaseNames& names) {
  const vec2 size{200, ui::kThumb + 16};
  p.confirm = &ui::MakeButton(box, names.confirm,
                              {.rowId = "TXT_Yes",
                               .anchor = {0.0f, 1.0f},
                               .offset = {40, -32},
                               .size = size,
                               .colour = kAmber});
  p.cancel = &ui::MakeButton(
      box, names.cancel,
      {.rowId = "TXT_No", .anchor = {1.0f, 1.0f}, .offset = {-40, -32}, .size = size});
  ui::AsPopup(*p.popup.root, *p.cancel);  // the back key cancels
}

}  // namespace

// Leaves `chip` null, as only a colour's offer has one; code shared between the two kinds must
// test it. The texts stack from the top with gaps of 12: item 28 to 100, question 112 to 196,
// price from 208.
PurchasePopup MakePurchasePopup(eng::SceneObject& parent, const PurchaseNames& names) {
  PurchasePopup p;
  p.popup = MakePopup(parent, names.popup, {.size = {660, 480}});
  eng::SceneObject& box = *p.popup.box;
  p.item = &ui::MakeLabelAt(box, names.popup + "Item",
                            {.anchor = {0.5f, 0.0f},
                             .offset = {0, 28},
                             .size = {600, 72},
                             .fontSize = 56,
                             .colour = kAmber});
  ui::MakeLabelAt(box, "TXT_WouldLike",
                  {.rowId = "TXT_WouldLike",
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 112},
                   .size = {600, 84},
                   .fontSize = 34});
  p.price = &AmountInCoins(box, names.price, 208);
  AddAnswers(p, box, names);
  return p;
}

PurchasePopup MakeColourPurchasePopup(eng::SceneObject& parent, const PurchaseNames& names) {
  PurchasePopup p;
  p.popup =
      MakePopup(parent, names.popup, {.anchor = {1.0f, 0.5f}, .size = {0, 0}, .dim = kScrimLight});
  eng::SceneObject& box = *p.popup.box;
  // Replaces the zero size given above. The box runs from 544 to 24 left of the right edge, so it
  // is 520 wide and covers the side panel, whose width and margin are kPanelWidth and kMargin in
  // GarageLayout.cpp; change them together.
  box.GetComponent<eng::UiRect>()->Stretch(
      {.anchorMin = {1, 0}, .offsetMin = {-544, 24}, .offsetMax = {-24, -24}});
  p.item = &ui::MakeLabelAt(box, names.popup + "Item",
                            {.anchor = {0.5f, 0.0f},
                             .offset = {0, 24},
                             .size = {470, 64},
                             .fontSize = 48,
                             .colour = kAmber});
  eng::SceneObject& chip = ui::MakePanel(
      box, "OfferedColor",
      {.anchor = {0.5f, 0.0f}, .offset = {0, 100}, .size = {200, 96}, .colour = kInk});
  // The chip keeps kInk until the code that opens the offer paints it through this pointer.
  p.chip = chip.GetComponent<eng::Image>();
  ui::MakeLabelAt(box, "TXT_WouldLike",
                  {.rowId = "TXT_WouldLike",
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 212},
                   .size = {470, 84},
                   .fontSize = 34});
  p.price = &AmountInCoins(box, names.price, 304);
  AddAnswers(p, box, names);
  return p;
}

NoFundsPopup MakeNoFundsPopup(eng::SceneObject& parent, const std::string& name,
                              const std::string& shortfallName, const std::string& okName) {
  NoFundsPopup p;
  p.popup = MakePopup(parent, name, {.size = {660, 440}});
  eng::SceneObject& box = *p.popup.box;
  ui::MakeLabelAt(box, name + "Title",
                  {.text = kNotEnoughCoins,
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 32},
                   .size = {600, 72},
                   .fontSize = 52,
                   .colour = kAmber});
  ui::MakeLabelAt(box, "TXT_NeedMore",
                  {.rowId = "TXT_NeedMore",
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 116},
                   .size = {600, 56},
                   .fontSize = 36});
  // The shortfall goes through the same helper as a price, so its unit also disappears when the
  // label holds no number.
  p.shortfall = &AmountInCoins(box, shortfallName, 176);
  p.ok = &ui::MakeButton(box, okName,
                         {.rowId = "TXT_OK",
                          .anchor = {0.5f, 1.0f},
                          .offset = {0, -32},
                          .size = {260, ui::kThumb + 16},
                          .colour = kTeal});
  ui::AsPopup(*p.popup.root, *p.ok);  // the back key presses it
  return p;
}

// `close` is an output, assigned here whatever the caller passed in. `hintRow` is tested only for
// null, so an empty string would still create the second label.
eng::SceneObject& MakeTutorialPage(eng::SceneObject& parent, const std::string& name,
                                   const char* textRow, const std::string& closeName,
                                   eng::Button*& close, const char* hintRow) {
  const ui::Dialog dialog = ui::MakeDialog(parent, name, {.size = {920, 560}});
  // With a hint the main text is cut to 190 high and ends at 230, just above the hint at 240;
  // without one it may run down to 340.
  ui::MakeLabelAt(*dialog.box, textRow,
                  {.rowId = textRow,
                   .anchor = {0.5f, 0.0f},
                   .offset = {0, 40},
                   .size = {840, hintRow ? 190 : 300},
                   .fontSize = 38});
  // A second text beneath the first: how something the page speaks of is done.
  if (hintRow) {
    ui::MakeLabelAt(*dialog.box, hintRow,
                    {.rowId = hintRow,
                     .anchor = {0.5f, 0.0f},
                     .offset = {0, 240},
                     .size = {840, 150},
                     .fontSize = 30,
                     .colour = kAmber});
  }
  close = &ui::MakeButton(*dialog.box, closeName,
                          {.rowId = "TXT_Tap",
                           .anchor = {0.5f, 1.0f},
                           .offset = {0, -40},
                           .size = {400, ui::kThumb + 24},
                           .colour = kAmber});
  ui::AsPopup(*dialog.root, *close);  // so does the back key
  dialog.root->SetActive(false);
  return *dialog.root;
}

GaragePopupSet MakeGaragePopups(eng::SceneObject& garage) {
  GaragePopupSet popups;
  // PurchaseNames is filled by position: popup, price label, confirm, cancel. All four are
  // strings, so a swapped pair still compiles and puts the confirm name on the cancel button.
  popups.buyMoto = MakePurchasePopup(
      garage, {"BuyMotoPopup", "motoPricePOPUP", "BuyMotoCycle", "CloseBuyMotoPopup"});
  popups.buyColor = MakeColourPurchasePopup(
      garage, {"BuyColorPopup", "motoPriceColorPOPUP", "BuyColor", "RefoundColor"});
  popups.noFunds = MakeNoFundsPopup(garage, "NoFundsPopup", "textNoFounds", "OpenPopupCancel");
  popups.buyPoint = MakePurchasePopup(
      garage, {"AttributesBuyPopup", "moneyText", "SetPlusAttribute", "CloseAttributesBuyPopup"});
  popups.noFundsPoint = MakeNoFundsPopup(garage, "AttributesNoFundsPopup", "nomoneyText",
                                         "CloseAttributesNoFundsPopup");
  return popups;
}

}  // namespace content
