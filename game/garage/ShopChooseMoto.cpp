/*
 * Runs the garage screen: browsing the bikes, equipping one, trying colours on and buying both.
 * `index` is the bike on view and `mymotos` the owned list in memory, which Bought reloads from
 * SaveLoadMotoWexlo; HasMoto compares the two. ShowBike only displays, while SelectMoto also saves
 * the bike as equipped. An offered colour is painted and saved at once by SetColor, with
 * `previewing` and `_oldcolor` kept so that RefoundColor can undo it unless BuyColor takes the
 * payment. Both purchases read the list, the price and the balance again at the moment of sale.
 */
#include "game/garage/ShopChooseMoto.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/garage/Atributes.h"
#include "game/garage/GarageNumbers.h"
#include "game/garage/GarageTable.h"
#include "game/garage/MotoConstants.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/garage/ShopManager.h"
#include "game/run/GameManager.h"
#include "game/sound/AudioSFX.h"

namespace {

constexpr float kMoneyLabelDelay = 0.25f;

// Like the other small helpers here, does nothing when the reference is empty, so a scene without
// that object still runs the rest of the step.
void Trigger(const eng::Ref<eng::Animator>& animator, std::string_view name) {
  if (eng::Animator* a = animator.Get()) a->SetTrigger(name);
}

void SetInteractable(const eng::Ref<eng::Button>& button, bool interactable) {
  if (eng::Button* b = button.Get()) b->interactable = interactable;
}

void SetShown(eng::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Bike 2 gives "Moto2"; the animator's triggers must carry these names.
std::string MotoTrigger(std::int32_t index) { return "Moto" + std::to_string(index); }

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

ShopChooseMoto::ShopChooseMoto() {
  // Methods are registered under text names, and ShowBike passes one of them, "DelayMoneyLabel",
  // to Invoke. A rename has to change the text in both places.
  RegisterMethod("MotoLeft", &ShopChooseMoto::MotoLeft);
  RegisterMethod("MotoRight", &ShopChooseMoto::MotoRight);
  RegisterMethod("SelectMoto", [this] { SelectMoto(); });
  RegisterMethod("BuyMotoCycle", &ShopChooseMoto::BuyMotoCycle);
  RegisterMethod("BuyColor", &ShopChooseMoto::BuyColor);
  RegisterMethod("RefoundColor", &ShopChooseMoto::RefoundColor);
  RegisterMethod("OpenPopupCancel", &ShopChooseMoto::OpenPopupCancel);
  RegisterMethod("Closeshop", &ShopChooseMoto::Closeshop);
  RegisterMethod("DelayMoneyLabel", &ShopChooseMoto::DelayMoneyLabel);
}

void ShopChooseMoto::OnCreated() {
  eng::Engine& engine = GetEngine();
  if (ShopManager* holder = engine.FindComponent<ShopManager>(true)) shopmanager = holder;
  atributes = engine.FindComponent<Atributes>(true);

  // Set before the rest, because the trigger, the arrow buttons, the seeding and SelectMoto all
  // work on `index`.
  index = StoredMoto();
  Trigger(animmotos, MotoTrigger(index));
  ApplyBrowseButtons();

  if (eng::Preferences::Current().HasKey(MotoConstants::QB_mymotos)) {
    // Loads `mymotos` and equips the bike; true keeps the purchase sound silent.
    Bought(true);
  } else {
    SaveLoadMotoWexlo::SetMyMotos("0");
    SaveLoadMotoWexlo::SetMyColors(index, "0");
    // Set by hand, because this branch does not go through Bought; without it HasMoto would not
    // find bike 0.
    mymotos = {0};
  }
  // Has to come before Havecolor, which reads the colours list of the bike on view and would find
  // none on a first launch.
  SaveLoadMotoWexlo::SeedColors();

  if (Atributes* panel = atributes.Get()) panel->SetLimitsAttributes(index);
  UpdateScoreUI(true);
  Havecolor();
  SelectMoto();
}

void ShopChooseMoto::OnEnabled() {
  GameManager::fakescene = Fakescene::store;
  // With no bike ever equipped there is no choice to restore, so only the scene marker above is
  // set.
  if (!eng::Preferences::Current().HasKey(MotoConstants::QB_actualmoto)) return;
  index = StoredMoto();
  Trigger(animmotos, MotoTrigger(index));
  ApplyBrowseButtons();
  if (Atributes* panel = atributes.Get()) panel->SetLimitsAttributes(index);
  UpdateScoreUI(true);
  // SetColor also saves, so when OwnedShownColor falls back to 0 the stored colour becomes 0 too.
  SetColor(OwnedShownColor());
  Havecolor();
  SelectMoto();
}

void ShopChooseMoto::OnDisabled() { CloseGaragePopups(); }

void ShopChooseMoto::OnAppQuit() {
  // Quitting on an offer leaves the saved colour the bike owns (the popups go with the game).
  if (previewing) RefoundColor();
}

void ShopChooseMoto::CloseGaragePopups() {
  // An offer still open is undone first; otherwise the colour saved for the preview would stay on
  // the bike unpaid.
  if (previewing) RefoundColor();
  for (const eng::Ref<eng::SceneObject>* popup : {&buyMotoPOPUP, &buyColorPOPUP, &popupNofounds}) {
    SetShown(popup->Get(), false);
  }
}

std::int32_t ShopChooseMoto::OwnedShownColor() const {
  const std::int32_t shown = SaveLoadMotoWexlo::GetActualMotoColor(index);
  const auto owned = SaveLoadMotoWexlo::GetMyColors(index);
  // Colour 0 passes without a look at the list. With colours 0 and 3 owned, a shown 3 stays and a
  // shown 2 falls back to 0; when the list cannot be read, every colour but 0 falls back.
  if (shown == 0 || (owned && Contains(*owned, shown))) return shown;
  eng::Log::Warning("garage: bike " + std::to_string(index) + " shows colour " +
                    std::to_string(shown) + ", which it does not own; it shows colour 0");
  return 0;
}

std::int32_t ShopChooseMoto::StoredMoto() const {
  const std::int32_t stored = SaveLoadMotoWexlo::GetActualMoto();
  if (stored >= 0 && stored < SaveLoadMotoWexlo::kMotoCount) return stored;
  // A damaged save must not leave the garage on a bike that does not exist.
  eng::Log::Warning("garage: the equipped bike " + std::to_string(stored) +
                    " does not exist; the garage shows bike 0");
  return 0;
}

void ShopChooseMoto::ApplyBrowseButtons() {
  // Bikes run from 0 to 3: at 0 only the right arrow works, at 3 only the left one, at 1 and 2
  // both.
  if (index <= 0) {
    SetInteractable(leftButton, false);
    SetInteractable(rightButton, true);
  } else {
    SetInteractable(rightButton, index < 3);
    SetInteractable(leftButton, true);
  }
}

void ShopChooseMoto::MotoLeft() {
  SetInteractable(rightButton, true);
  if (index > 0) {
    --index;
    ShowBike();
    // From bike 2 the step lands on 1 and returns with the left arrow still on. From bike 1 it
    // lands on 0 and falls through to switch the arrow off.
    if (index > 0) return;
  }
  SetInteractable(leftButton, false);
}

void ShopChooseMoto::MotoRight() {
  SetInteractable(leftButton, true);
  // Bike 3 is the last, so the index stays put. A step from 2 lands on 3 and switches the right
  // arrow off below.
  if (index > 2) return;
  ++index;
  ShowBike();
  if (index > 2) SetInteractable(rightButton, false);
}

// Shows the bike in `index` without equipping it: the saved choice changes in SelectMoto alone.
// Both arrows call this after moving `index`.
void ShopChooseMoto::ShowBike() {
  Trigger(animmotos, MotoTrigger(index));
  Havecolor();
  if (Atributes* panel = atributes.Get()) panel->SetLimitsAttributes(index);
  UpdateBuyButtonActive();
  if (HasMoto()) {
    if (eng::Animator* frame = animcontainer.Get()) frame->SetBool("Lock", false);
    SetShown(buttonequipped.Get(), true);
    SetBuyButtonActive(false);
    // The select button works only for an owned bike that is not the equipped one.
    SetInteractable(selectquippedmoto, index != SaveLoadMotoWexlo::GetActualMoto());
    SetColor(OwnedShownColor());
  } else {
    if (eng::Animator* frame = animcontainer.Get()) frame->SetBool("Lock", true);
    SetBuyButtonActive(true);
    Trigger(buttonequippedanim, "Close");
    // DelayMoneyLabel reads `index` when it runs, not now, so if the player has browsed on by then
    // the labels show the price of the bike on view at that time.
    Invoke("DelayMoneyLabel", kMoneyLabelDelay);
  }
}

void ShopChooseMoto::DelayMoneyLabel() {
  // The table's own text ("12,500"), not re-formatted.
  const std::string_view price = garage::TextCell(garage::BikeRowName(index), "PRICE");
  if (eng::Label* label = motoPrice.Get()) label->SetText(price);
  if (eng::Label* label = motoPricePOPUP.Get()) label->SetText(price);
}

void ShopChooseMoto::SetBuyButtonActive(bool active) {
  eng::Button* button = buybutton.Get();
  if (!button) return;
  // The button and its image are switched together, so the image stops being a raycast target
  // while the button is off.
  button->interactable = active;
  if (auto* image = button->Owner().GetComponent<eng::Image>()) image->raycastTarget = active;
}

void ShopChooseMoto::UpdateBuyButtonActive() {
  // Exactly one of the two is shown: the start button for an owned bike, the offer for one still
  // to buy.
  const bool owned = HasMoto();
  if (eng::Button* start = play.Get()) start->Owner().SetActive(owned);
  if (eng::Button* offer = PlayBuy.Get()) offer->Owner().SetActive(!owned);
}

// Looks at the list in memory, so a bike just added to the store counts as owned only after Bought
// has reloaded it.
bool ShopChooseMoto::HasMoto() const { return Contains(mymotos, index); }

// Equips the bike in `index`: tells the ShopManager, saves the choice and switches off both the
// buy and the select button, as neither has anything left to do for this bike.
void ShopChooseMoto::SelectMoto() {
  SetBuyButtonActive(false);
  SetShown(buttonequipped.Get(), true);
  SetInteractable(selectquippedmoto, false);
  if (ShopManager* holder = shopmanager.Get()) holder->SelectMoto(index);
  SaveLoadMotoWexlo::SetActualMoto(index);
  UpdateBuyButtonActive();
}

void ShopChooseMoto::Bought(bool _soundbuy) {
  // The flag arrives as `_isfirst`: true means no purchase sound.
  UpdateScoreUI(_soundbuy);
  auto owned = SaveLoadMotoWexlo::GetMyMotos();
  if (!owned) return;  // unreadable list: logged by the store, nothing changes
  mymotos = std::move(*owned);
  SelectMoto();
}

void ShopChooseMoto::BuyMotoCycle() {
  // Remembered for OpenPopupCancel, which reopens the bike popup or the colour popup depending on
  // which purchase was tried last.
  buymoto = true;
  // A bike is sold only onto a list that reads (so the longer list reads back too), and only
  // once.
  const auto owned = SaveLoadMotoWexlo::GetMyMotos();
  if (!owned || Contains(*owned, index)) {
    eng::Log::Warning("garage: bike " + std::to_string(index) +
                      (owned ? " is owned already; it is not bought again"
                             : " is not sold: the list of owned bikes cannot be read"));
    Trigger(closebuy, "Close");
    return;
  }
  const auto price = garage::PriceCell(garage::BikeRowName(index), "PRICE");
  if (!price) return;
  const std::int32_t coins = SaveLoadMotoWexlo::GetCoins();
  if (*price < static_cast<float>(coins)) {
    // The new bike goes at the end, which keeps the list in the order bought: "0, 3" and bike 2
    // give "0, 3, 2".
    SaveLoadMotoWexlo::SetMyMotos(SaveLoadMotoWexlo::GetMyMotosString() + ", " +
                                  std::to_string(index));
    if (eng::Animator* frame = animcontainer.Get()) frame->SetBool("Lock", false);
    SetInteractable(selectquippedmoto, false);
    Trigger(closebuy, "Close");
    // Below the balance, so it fits; truncated toward zero.
    SaveLoadMotoWexlo::SetMinusCoins(static_cast<std::int32_t>(*price));
    // Comes after the list and the balance are saved: it reads both back, so the label shows what
    // is left and `mymotos` holds the new bike, which is equipped at once.
    Bought(true);
    if (Atributes* panel = atributes.Get()) panel->SetLimitsAttributes(index);
  } else {
    // A price of 12500 against 9000 coins shows "3,500". Neither the list nor the balance has been
    // touched.
    ShowShortfall(std::fabs(*price - static_cast<float>(coins)));
  }
}

void ShopChooseMoto::ShowShortfall(float shortfall) {
  SetShown(popupNofounds.Get(), true);
  if (eng::Label* label = textNoFounds.Get()) label->SetText(garage::CoinAmount(shortfall));
}

void ShopChooseMoto::Havecolor() {
  // Everything is locked first, since the buttons still carry the state of the bike shown before.
  // If the owned list cannot be read, they stay locked.
  for (std::size_t i = 0; i < colorButtons.size(); ++i) {
    if (eng::Button* button = colorButtons[i].Get()) {
      if (auto* anim = button->Owner().GetComponent<eng::Animator>())
        anim->SetBool("Unlocked", false);
      button->interactable = false;
    }
    if (i < unlockedcolorButtons.size()) SetInteractable(unlockedcolorButtons[i], true);
  }
  const auto owned = SaveLoadMotoWexlo::GetMyColors(index);
  if (!owned) return;
  // The two button rows mirror each other: with colours 0 and 3 owned, colorButtons 0 and 3 are
  // switched on and unlockedcolorButtons 0 and 3 off.
  for (const std::int32_t c : *owned) {
    // The sign is tested before the cast to an unsigned size, where -1 would turn into a huge
    // number.
    if (c < 0 || static_cast<std::size_t>(c) >= colorButtons.size()) {
      eng::Log::Warning("garage: bike " + std::to_string(index) + " owns colour " +
                        std::to_string(c) + ", which the garage has no button for");
      continue;
    }
    const auto at = static_cast<std::size_t>(c);
    if (eng::Button* button = colorButtons[at].Get()) {
      if (auto* anim = button->Owner().GetComponent<eng::Animator>())
        anim->SetBool("Unlocked", true);
      button->interactable = true;
    }
    if (at < unlockedcolorButtons.size()) SetInteractable(unlockedcolorButtons[at], false);
  }
}

bool ShopChooseMoto::HasPaint(std::int32_t kind, std::int32_t color) const {
  if (kind < 0 || kind >= SaveLoadMotoWexlo::kMotoCount) return false;
  const std::vector<glm::vec4>* paints[] = {&lambretaTexture, &crossTexture, &harleyTexture,
                                            &raiabuzaTexture};
  // The number of colours a bike has is the length of its own list, so the valid colours are 0 to
  // that length less one.
  return color >= 0 && static_cast<std::size_t>(color) < paints[kind]->size();
}

bool ShopChooseMoto::Paint(std::int32_t kind, std::int32_t color) {
  const std::vector<glm::vec4>* paints[] = {&lambretaTexture, &crossTexture, &harleyTexture,
                                            &raiabuzaTexture};
  // Both arrays are in bike index order and must stay in step, or one bike's colour would land on
  // another's model.
  const eng::Ref<eng::MeshRenderer>* meshes[] = {&lambretaMesh, &crossMesh, &harleyMesh,
                                                 &raiabuzaMesh};
  const std::vector<glm::vec4>& paint = *paints[kind];
  if (!HasPaint(kind, color)) {
    eng::Log::Warning("garage: bike " + std::to_string(kind) + " has no colour " +
                      std::to_string(color));
    return false;
  }
  // The kind's shared material: every model drawn with it, in the garage and on the road,
  // shows the colour.
  eng::MeshRenderer* model = meshes[kind]->Get();
  if (model && model->material) model->material->colour = paint[static_cast<std::size_t>(color)];
  // True even without a model or material: the answer says whether the colour exists, and SetColor
  // saves on the strength of it.
  return true;
}

void ShopChooseMoto::SetColor(std::int32_t _texturecolorindex) {
  if (index < 0 || index >= SaveLoadMotoWexlo::kMotoCount) return;
  // A colour the bike does not have is not saved either, so the stored one stays. Ownership is not
  // looked at, because previews come through here as well.
  if (!Paint(index, _texturecolorindex)) return;
  SaveLoadMotoWexlo::SetActualMotoColor(index, _texturecolorindex);
}

void ShopChooseMoto::SetPriceColor(std::int32_t _colortobuy) {
  const auto price = garage::IntegerCell(garage::BikeRowName(index), "COLOR PRICE");
  // Without a readable price no offer starts: `colornum` and the shown colour stay as they were.
  if (!price) return;
  if (eng::Label* label = motoPriceColorPOPUP.Get()) label->SetText(garage::GroupedCount(*price));
  colornum = _colortobuy;
  ColorPreview(_colortobuy);
}

void ShopChooseMoto::ColorPreview(std::int32_t _texturecolorindex) {
  // A second offer while one is shown keeps the colour from before the first.
  if (!previewing) _oldcolor = SaveLoadMotoWexlo::GetActualMotoColor(index);
  SetColor(_texturecolorindex);
  previewing = true;
}

void ShopChooseMoto::BuyColor() {
  buymoto = false;
  // A colour is sold only onto a list that reads (so the longer list reads back too), only
  // once, and only one the bike has.
  const auto owned = SaveLoadMotoWexlo::GetMyColors(index);
  const bool exists = HasPaint(index, colornum);
  if (!owned || Contains(*owned, colornum) || !exists) {
    eng::Log::Warning("garage: colour " + std::to_string(colornum) + " of bike " +
                      std::to_string(index) + " is not sold: " +
                      (!owned    ? "the bike's list of colours cannot be read"
                       : !exists ? "the bike has no such colour"
                                 : "the bike owns it already"));
    Trigger(closebuyColor, "Close");
    return;
  }
  const auto price = garage::IntegerCell(garage::BikeRowName(index), "COLOR PRICE");
  if (!price) return;
  const std::int32_t coins = SaveLoadMotoWexlo::GetCoins();
  if (*price < coins) {
    // The stored text is lengthened, not rebuilt: "0, 3" with colour 5 becomes "0, 3, 5".
    SaveLoadMotoWexlo::SetMyColors(index, SaveLoadMotoWexlo::GetMotoColors(index).value_or("") +
                                              ", " + std::to_string(colornum));
    previewing = false;  // paid for: it stays the shown colour
    Trigger(closebuyColor, "Close");
    SaveLoadMotoWexlo::SetMinusCoins(*price);
    // False plays the purchase sound. The new balance is already saved, so the label shows what is
    // left.
    UpdateScoreUI(false);
    Havecolor();
  } else {
    // `previewing` stays set, so the unpaid colour remains an open offer that RefoundColor can
    // still take back.
    SetShown(popupNofounds.Get(), true);
    if (eng::Label* label = textNoFounds.Get()) {
      // Taken in 64 bits because the balance may be below zero: a price of 2000000000 against
      // -500000000 coins gives 2500000000, more than 32 bits hold.
      label->SetText(garage::GroupedCount(std::llabs(std::int64_t{*price} - coins)));
    }
  }
}

void ShopChooseMoto::RefoundColor() {
  previewing = false;
  // Paints the colour noted by ColorPreview and saves it, which overwrites the preview in the
  // store.
  SetColor(_oldcolor);
}

void ShopChooseMoto::OpenPopupCancel() {
  // `buymoto` holds the kind of the last purchase tried, set at the start of BuyMotoCycle and
  // BuyColor.
  eng::SceneObject* popup = buymoto ? buyMotoPOPUP.Get() : buyColorPOPUP.Get();
  if (!popup) return;
  popup->SetActive(true);
  if (auto* anim = popup->GetComponent<eng::Animator>()) anim->SetTrigger("Open");
}

void ShopChooseMoto::UpdateScoreUI(bool _isfirst) {
  // Only a finished purchase passes false; opening or re-entering the garage refreshes the labels
  // silently.
  if (!_isfirst) {
    if (AudioSFX* sfx = AudioSFX::Instance()) sfx->PlayBuy();
  }
  const std::int32_t coins = SaveLoadMotoWexlo::GetCoins();
  // Grouped as the prices are: one number format for every amount of coins.
  if (eng::Label* label = money.Get()) label->SetText(garage::GroupedCount(coins));
  if (eng::Label* label = money2.Get()) label->SetText(garage::GroupedCount(coins));
}
