/*
 * Draws the attribute bars of a bike and sells single points for it. Drawing runs from
 * SetLimitsAttributes, which clears the bars and shows the limit segments, into
 * SetActualAttributes, which sets the buy buttons and colours the filled segments. Selling takes
 * two calls: PopUpAttributes loads points and price into members, then SetPlusAttribute checks
 * them against the shown bike, saves the raised list, redraws and takes the coins. `limited` and
 * `pickedBike` carry the outcome of the first call to the second.
 */
#include "game/garage/Atributes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/garage/GarageNumbers.h"
#include "game/garage/GarageTable.h"
#include "game/garage/MotoConstants.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/garage/ShopChooseMoto.h"

namespace {

using Bars = std::vector<eng::Ref<eng::SceneObject>>;

// The first four stored points of a bike; none when the list cannot be read or is shorter
// (logged).
std::optional<std::array<std::int32_t, 4>> StoredPoints(std::int32_t bike) {
  const auto list = SaveLoadMotoWexlo::GetAttributes(bike);
  if (!list) return std::nullopt;
  if (list->size() < 4) {
    eng::Log::Error("garage: the attribute list of bike " + std::to_string(bike) + " holds " +
                    std::to_string(list->size()) + " numbers, fewer than 4");
    return std::nullopt;
  }
  return std::array<std::int32_t, 4>{(*list)[0], (*list)[1], (*list)[2], (*list)[3]};
}

// "4, 2, 4, 6".
std::string ListText(const std::array<std::int32_t, 4>& points) {
  return std::to_string(points[0]) + ", " + std::to_string(points[1]) + ", " +
         std::to_string(points[2]) + ", " + std::to_string(points[3]);
}

void Show(const Bars& bars, std::size_t j, bool shown) {
  if (j < bars.size()) {
    if (eng::SceneObject* segment = bars[j].Get()) segment->SetActive(shown);
  }
}

// How many of the first `count` segments a bar can show.
std::size_t Fit(std::int32_t count, const Bars& bars) {
  // A negative count becomes 0 before the cast; as std::size_t it would be huge and light the
  // whole bar.
  return std::min(static_cast<std::size_t>(std::max(count, 0)), bars.size());
}

}  // namespace

Atributes::Atributes() { RegisterMethod("SetPlusAttribute", &Atributes::SetPlusAttribute); }

// The order is that of the attribute numbers, not of the member declarations, where acceleration
// comes first. FullBars and BuyButton must keep the same order; a number outside 0 to 3 is moved
// to the nearer end.
const Bars& Atributes::EmptyBars(int a) const {
  const Bars* bars[] = {&emptyBarsMAXSPEED, &emptyBarsACCELERATION, &emptyBarsHANDLING,
                        &emptyBarsBRAKING};
  return *bars[std::clamp(a, 0, 3)];
}

const Bars& Atributes::FullBars(int a) const {
  const Bars* bars[] = {&fullBarsMAXSPEED, &fullBarsACCELERATION, &fullBarsHANDLING,
                        &fullBarsBRAKING};
  return *bars[std::clamp(a, 0, 3)];
}

const eng::Ref<eng::Button>& Atributes::BuyButton(int a) const {
  const eng::Ref<eng::Button>* buttons[] = {&buyattributesmaxspeed, &buyattributesacell,
                                            &buyattributeshandle, &buyattributesbrake};
  return *buttons[std::clamp(a, 0, 3)];
}

void Atributes::SeedOnFirstStart() {
  // This one key answers for all bikes together: once it exists, a further call changes nothing.
  if (!eng::Preferences::Current().HasKey(MotoConstants::QB_limits)) {
    SaveLoadMotoWexlo::SeedAttributes();
  }
}

void Atributes::OnCreated() { SeedOnFirstStart(); }

void Atributes::OnFirstFrame() {
  SeedOnFirstStart();
  SetLimitsAttributes(SaveLoadMotoWexlo::GetActualMoto());
}

void Atributes::OnDisabled() {
  for (const eng::Ref<eng::SceneObject>* popup : {&popupbuy, &popupNOfounds}) {
    if (eng::SceneObject* open = popup->Get()) open->SetActive(false);
  }
  limited = false;
  // With no bike picked, SetPlusAttribute refuses to sell until PopUpAttributes has loaded points
  // again.
  pickedBike = -1;
}

void Atributes::Reset() {
  for (int a = 0; a < 4; ++a) {
    const Bars& empty = EmptyBars(a);
    for (std::size_t j = 0; j < empty.size(); ++j) {
      Show(empty, j, false);
      Show(FullBars(a), j, false);
    }
  }
}

void Atributes::SetLimitsAttributes(std::int32_t _INDEX) {
  // Clearing comes first, so a bike whose limits cannot be read shows dark bars instead of those
  // of the bike drawn before.
  Reset();
  const auto limits = garage::BikePoints(_INDEX, garage::kLimitColumns);
  if (!limits) return;
  for (int a = 0; a < 4; ++a) {
    const Bars& empty = EmptyBars(a);
    for (std::size_t j = 0; j < Fit((*limits)[a], empty); ++j) Show(empty, j, true);
  }
  SetActualAttributes(_INDEX);
}

// Relies on SetLimitsAttributes having cleared the bars, since it only switches segments on. With
// 3 base points, 5 current points and a limit of 6, segments 0 to 2 get basecolor, 3 and 4 get
// extracolor, and the buy button is enabled if the bike is owned.
void Atributes::SetActualAttributes(std::int32_t _index) {
  const auto current = StoredPoints(_index);
  const auto limits = garage::BikePoints(_index, garage::kLimitColumns);
  if (!current || !limits) return;
  const bool owned = Owned(_index);
  for (int a = 0; a < 4; ++a) {
    if (eng::Button* buy = BuyButton(a).Get()) {
      buy->interactable = owned && (*current)[a] < (*limits)[a];
    }
  }
  // Read after the buttons are set, so missing base points cost only the filled segments.
  const auto base = garage::BikePoints(_index, garage::kAttributeColumns);
  if (!base) return;
  for (int a = 0; a < 4; ++a) {
    const Bars& full = FullBars(a);
    for (std::size_t j = 0; j < Fit((*current)[a], full); ++j) {
      eng::SceneObject* segment = full[j].Get();
      if (!segment) continue;
      segment->SetActive(true);
      const bool isBase = static_cast<std::int32_t>(j) < (*base)[a];
      if (auto* image = segment->GetComponent<eng::Image>()) {
        image->colour = isBase ? basecolor : extracolor;
      }
    }
  }
}

// Without a garage no bike counts as owned, which disables the buy buttons and blocks every sale.
bool Atributes::Owned(std::int32_t bike) const {
  const ShopChooseMoto* shop = _shop.Get();
  return shop && std::find(shop->mymotos.begin(), shop->mymotos.end(), bike) != shop->mymotos.end();
}

std::int32_t Atributes::ShownBike() const {
  const ShopChooseMoto* shop = _shop.Get();
  return shop ? shop->GetIndex() : SaveLoadMotoWexlo::GetActualMoto();
}

void Atributes::PopUpAttributes(std::int32_t _indexattribute) {
  auxattributes = _indexattribute;
  // A new pick: nothing of the last one (its limit, its bike's points) carries over.
  limited = false;
  pickedBike = -1;
  const std::int32_t bike = ShownBike();
  const auto current = StoredPoints(bike);
  if (!current) return;
  // Set only once the list has been read, so SetPlusAttribute can take it as proof that the four
  // loaded points belong to this bike.
  pickedBike = bike;
  _MAXSPEED = (*current)[0];
  _ACCELERATION = (*current)[1];
  _HANDLING = (*current)[2];
  _BRAKING = (*current)[3];
  const auto limits = garage::BikePoints(bike, garage::kLimitColumns);
  if (!limits) return;
  if (_indexattribute < 0 || _indexattribute > 3) return;
  const auto a = static_cast<std::size_t>(_indexattribute);
  if ((*current)[a] >= (*limits)[a]) {
    limited = true;
    if (eng::Label* label = moneyText.Get()) label->SetText(kLimitText);
    return;
  }
  const std::string_view column = garage::kAttributeColumns[a];
  const auto P = garage::DecimalCell("pointprice", column);
  const auto M = garage::DecimalCell("pointpricemulti", column);
  const auto B = garage::DecimalCell(garage::BikeRowName(bike), column);
  if (!P || !M || !B) return;
  // Single precision, in this order.
  _pointprice = *P;
  // B - current is zero or negative once the bike has its base points, and fabs turns that into a
  // surcharge that grows with each bought point. For max speed with P 250, M 0.7, base 3 and 5
  // current points it is about 350, making the price about 600.
  _updateprice = std::fabs(*P * (*M * (*B - static_cast<float>((*current)[a]))));
  _price = _pointprice + _updateprice;
  if (eng::Label* label = moneyText.Get()) label->SetText(FormatedPrice());
}

void Atributes::SetPlusAttribute() {
  // Tested before the price is used: a pick at its limit works out none, so `_price` still holds
  // an older value.
  if (limited) {
    if (eng::SceneObject* popup = popupbuy.Get()) {
      if (auto* anim = popup->GetComponent<eng::Animator>()) anim->SetTrigger("Close");
    }
    limited = false;
    return;
  }
  if (auxattributes < 0 || auxattributes > 3) return;
  const auto a = static_cast<std::size_t>(auxattributes);
  const std::int32_t bike = ShownBike();
  const bool owned = Owned(bike);
  // The garage may show another bike than the one picked; the loaded points and price would not be
  // its own.
  if (pickedBike != bike || !owned) {
    eng::Log::Warning("garage: no point of bike " + std::to_string(bike) + " is sold: " +
                      (owned ? "its attribute points could not be read" : "it is not owned"));
    return;
  }
  const auto limits = garage::BikePoints(bike, garage::kLimitColumns);
  if (!limits) return;
  const std::int32_t coins = SaveLoadMotoWexlo::GetCoins();
  Points points = Loaded();
  // The balance must exceed the price: at a price of 600, 601 coins buy the point and 600 do not.
  if (_price < static_cast<float>(coins) && points[a] < (*limits)[a]) {
    ++points[a];
    // Saved before the redraw, because SetActualAttributes reads the points back from the saved
    // list.
    SaveLoadMotoWexlo::SetAttributes(bike, ListText(points));
    SetLimitsAttributes(bike);
    // Below the balance, so it fits; truncated toward zero.
    SaveLoadMotoWexlo::SetMinusCoins(static_cast<std::int32_t>(_price));
    if (ShopChooseMoto* shop = _shop.Get()) shop->UpdateScoreUI(true);
  } else {
    if (eng::SceneObject* popup = popupNOfounds.Get()) popup->SetActive(true);
    if (eng::Label* label = nomoneyText.Get()) {
      // The coins still lacking: a balance of 250 against a price of 600 shows "350".
      label->SetText(garage::CoinAmount(std::fabs(static_cast<float>(coins) - _price)));
    }
  }
}

// Whole coins with thousands groups, so a price of 1250 reads "1,250"; `_price` itself stays
// unrounded.
std::string Atributes::FormatedPrice() const { return garage::GroupedWhole(_price); }
