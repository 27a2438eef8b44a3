#include "content/scenes/GaragePopups.h"

#include "content/garage/GarageGlue.h"
#include "content/scenes/GarageParts.h"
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
    const bool number =
        label && !label->Text().empty() && label->Text()[0] >= '0' && label->Text()[0] <= '9';
    if (eng::SceneObject* shown = unit.Get()) shown->SetActive(number);
  }
};

Popup MakePopup(eng::SceneObject& parent, const std::string& name, vec2 size,
                vec2 anchor = {0.5f, 0.5f}, vec2 offset = {0.0f, 0.0f}, glm::vec4 dim = kScrim) {
  const ui::Dialog dialog = ui::MakeDialog(parent, name, size, anchor, offset, dim);
  auto& animator = dialog.root->AddComponent<eng::Animator>();
  AddPopupStates(animator);
  dialog.root->SetActive(false);
  return {dialog.root, dialog.box, &animator};
}

// An amount in big figures with "COINS" after it, the pair centred at `y` in `box`.
eng::Label& AmountInCoins(eng::SceneObject& box, const std::string& name, float y) {
  eng::Label& amount =
      ui::MakeLabelAt(box, name, {}, {0.5f, 0.0f}, {-100, y}, {320, 80}, 60, kAmber);
  amount.alignment = eng::TextAlign::MiddleRight;
  eng::Label& unit = ui::MakeLabelAt(box, "TXT_Coins", "TXT_Coins", {0.5f, 0.0f}, {166, y + 8},
                                     {180, 64}, 36, kInk);
  unit.alignment = eng::TextAlign::MiddleLeft;
  auto& follow = box.AddComponent<UnitAfterNumber>();
  follow.amount = &amount;
  follow.unit = &unit.Owner();
  return amount;
}

void AddAnswers(PurchasePopup& p, eng::SceneObject& box, const PurchaseNames& names) {
  const vec2 size{200, ui::kThumb + 16};
  p.confirm = &ui::MakeButton(box, names.confirm, "TXT_Yes", {0.0f, 1.0f}, {40, -32}, size, kAmber);
  p.cancel = &ui::MakeButton(box, names.cancel, "TXT_No", {1.0f, 1.0f}, {-40, -32}, size, kSlate);
  ui::AsPopup(*p.popup.root, *p.cancel);  // the back key cancels
}

}  // namespace

PurchasePopup MakePurchasePopup(eng::SceneObject& parent, const PurchaseNames& names) {
  PurchasePopup p;
  p.popup = MakePopup(parent, names.popup, {660, 480});
  eng::SceneObject& box = *p.popup.box;
  p.item =
      &ui::MakeLabelAt(box, names.popup + "Item", {}, {0.5f, 0.0f}, {0, 28}, {600, 72}, 56, kAmber);
  ui::MakeLabelAt(box, "TXT_WouldLike", "TXT_WouldLike", {0.5f, 0.0f}, {0, 112}, {600, 84}, 34,
                  kInk);
  p.price = &AmountInCoins(box, names.price, 208);
  AddAnswers(p, box, names);
  return p;
}

PurchasePopup MakeColourPurchasePopup(eng::SceneObject& parent, const PurchaseNames& names) {
  PurchasePopup p;
  p.popup = MakePopup(parent, names.popup, {0, 0}, {1.0f, 0.5f}, {0, 0}, kScrimLight);
  eng::SceneObject& box = *p.popup.box;
  box.GetComponent<eng::UiRect>()->Stretch({1, 0}, {1, 1}, {-544, 24}, {-24, -24});
  p.item =
      &ui::MakeLabelAt(box, names.popup + "Item", {}, {0.5f, 0.0f}, {0, 24}, {470, 64}, 48, kAmber);
  eng::SceneObject& chip =
      ui::MakePanel(box, "OfferedColor", {0.5f, 0.0f}, {0, 100}, {200, 96}, kInk);
  p.chip = chip.GetComponent<eng::Image>();
  ui::MakeLabelAt(box, "TXT_WouldLike", "TXT_WouldLike", {0.5f, 0.0f}, {0, 212}, {470, 84}, 34,
                  kInk);
  p.price = &AmountInCoins(box, names.price, 304);
  AddAnswers(p, box, names);
  return p;
}

NoFundsPopup MakeNoFundsPopup(eng::SceneObject& parent, const std::string& name,
                              const std::string& shortfallName, const std::string& okName) {
  NoFundsPopup p;
  p.popup = MakePopup(parent, name, {660, 440});
  eng::SceneObject& box = *p.popup.box;
  ui::MakeLabelAt(box, name + "Title", {}, {0.5f, 0.0f}, {0, 32}, {600, 72}, 52, kAmber,
                  kNotEnoughCoins);
  ui::MakeLabelAt(box, "TXT_NeedMore", "TXT_NeedMore", {0.5f, 0.0f}, {0, 116}, {600, 56}, 36, kInk);
  p.shortfall = &AmountInCoins(box, shortfallName, 176);
  p.ok =
      &ui::MakeButton(box, okName, "TXT_OK", {0.5f, 1.0f}, {0, -32}, {260, ui::kThumb + 16}, kTeal);
  ui::AsPopup(*p.popup.root, *p.ok);  // the back key presses it
  return p;
}

eng::SceneObject& MakeTutorialPage(eng::SceneObject& parent, const std::string& name,
                                   const char* textRow, const std::string& closeName,
                                   eng::Button*& close, const char* hintRow) {
  const ui::Dialog dialog = ui::MakeDialog(parent, name, {920, 560});
  ui::MakeLabelAt(*dialog.box, textRow, textRow, {0.5f, 0.0f}, {0, 40}, {840, hintRow ? 190 : 300},
                  38, kInk);
  // A second text beneath the first: how something the page speaks of is done.
  if (hintRow) {
    ui::MakeLabelAt(*dialog.box, hintRow, hintRow, {0.5f, 0.0f}, {0, 240}, {840, 150}, 30, kAmber);
  }
  close = &ui::MakeButton(*dialog.box, closeName, "TXT_Tap", {0.5f, 1.0f}, {0, -40},
                          {400, ui::kThumb + 24}, kAmber);
  ui::AsPopup(*dialog.root, *close);  // so does the back key
  dialog.root->SetActive(false);
  return *dialog.root;
}

GaragePopupSet MakeGaragePopups(eng::SceneObject& garage) {
  GaragePopupSet popups;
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
