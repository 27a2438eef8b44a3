/*
 * Reads the state of the garage screen and its attributes panel into JSON, changing nothing in the
 * game. AddGarageDump looks up the two components and hands each to its own builder, which reads
 * labels, buttons and popups through small helpers that accept unset references. A missing object
 * therefore shows up as null, false or zero instead of stopping the dump. Lists keep their
 * positions, because readers find a bike, colour or attribute by its index.
 */
#include "app/DumpGarage.h"

#include <type_traits>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/garage/Atributes.h"
#include "game/garage/ShopChooseMoto.h"
#include "game/garage/ShopManager.h"

namespace zx {
namespace {

using Json = nlohmann::ordered_json;

// Accepts a reference to a scene object or to a component, and asks a component's owner in the
// second case. The whole chain of parents counts, so an active object under a hidden parent is not
// shown. An unset reference counts as not shown.
template <class T>
bool Shown(const eng::Ref<T>& target) {
  const T* t = target.Get();
  if constexpr (std::is_same_v<T, eng::SceneObject>) {
    return t && t->ActiveInHierarchy();
  } else {
    return t && t->Owner().ActiveInHierarchy();
  }
}

// An unset label gives null, which keeps it apart from a label whose text is empty.
Json LabelText(const eng::Ref<eng::Label>& label) {
  const eng::Label* l = label.Get();
  return l ? Json(l->Text()) : Json();
}

// The two values are independent: a hidden button can still be interactable.
Json ButtonState(const eng::Ref<eng::Button>& button) {
  const eng::Button* b = button.Get();
  return {{"shown", Shown(button)}, {"interactable", b && b->interactable}};
}

bool Interactable(const eng::Ref<eng::Button>& button) {
  const eng::Button* b = button.Get();
  return b && b->interactable;
}

Json Colour(const glm::vec4& c) { return Json::array({c.r, c.g, c.b, c.a}); }

Json GarageJson(const ShopChooseMoto& shop) {
  Json out;
  out["index"] = shop.GetIndex();
  out["mymotos"] = shop.mymotos;
  // The JSON library turns a braced list into an object only when each entry is a pair that starts
  // with a string, so an entry of another form would turn the whole thing into an array.
  out["labels"] = {{"money", LabelText(shop.money)},
                   {"money2", LabelText(shop.money2)},
                   {"motoPrice", LabelText(shop.motoPrice)},
                   {"motoPricePOPUP", LabelText(shop.motoPricePOPUP)},
                   {"motoPriceColorPOPUP", LabelText(shop.motoPriceColorPOPUP)},
                   {"textNoFounds", LabelText(shop.textNoFounds)}};
  out["popups"] = {{"buyMoto", Shown(shop.buyMotoPOPUP)},
                   {"buyColor", Shown(shop.buyColorPOPUP)},
                   {"noFunds", Shown(shop.popupNofounds)}};
  out["buttons"] = {{"left", ButtonState(shop.leftButton)},
                    {"right", ButtonState(shop.rightButton)},
                    {"equip", ButtonState(shop.selectquippedmoto)},
                    {"buy", ButtonState(shop.buybutton)},
                    {"play", ButtonState(shop.play)},
                    {"playBuy", ButtonState(shop.PlayBuy)}};
  out["equippedMark"] = Shown(shop.buttonequipped);
  const eng::Animator* frame = shop.animcontainer.Get();
  // False can also mean that the animator is not set.
  out["lock"] = frame && frame->GetBool("Lock");
  out["lastAttempt"] = shop.LastAttemptWasBike() ? "bike" : "colour";
  out["offeredColor"] = shop.OfferedColor();
  Json colors = Json::array();
  for (std::size_t c = 0; c < shop.colorButtons.size(); ++c) {
    const eng::Button* choose = shop.colorButtons[c].Get();
    const eng::Animator* anim = choose ? choose->Owner().GetComponent<eng::Animator>() : nullptr;
    // The unlocked state is read from the animator on the choose button's own object. The buy
    // buttons are a separate list that may be shorter, hence the bounds check before indexing it.
    colors.push_back({{"unlocked", anim && anim->GetBool("Unlocked")},
                      {"choose", Interactable(shop.colorButtons[c])},
                      {"buy", c < shop.unlockedcolorButtons.size() &&
                                  Interactable(shop.unlockedcolorButtons[c])}});
  }
  out["colors"] = std::move(colors);

  const ShopManager* holder = shop.shopmanager.Get();
  // The order matters: position i here is matched with holder->motos[i] below and becomes the bike
  // index in "paints".
  const eng::Ref<eng::MeshRenderer>* models[] = {&shop.lambretaMesh, &shop.crossMesh,
                                                 &shop.harleyMesh, &shop.raiabuzaMesh};
  Json paints = Json::array();
  std::vector<eng::MeshRenderer*> parts;
  for (std::size_t i = 0; i < 4; ++i) {
    const eng::MeshRenderer* model = models[i]->Get();
    if (!model || !model->material) {
      // A null entry holds the place of a bike without a model or material, so later bikes keep
      // their index.
      paints.push_back(nullptr);
      continue;
    }
    int rideParts = 0;
    if (holder && i < holder->motos.size()) {
      if (const eng::SceneObject* bike = holder->motos[i].Get()) {
        // The vector is reused from bike to bike and has to be emptied, or the parts of the
        // previous one might be counted again.
        parts.clear();
        bike->GetComponentsInChildren(parts, true);
        // Each comparison adds 0 or 1, so the sum is the number of parts sharing the model's
        // material. It stays 0 when the bike cannot be found.
        for (const eng::MeshRenderer* part : parts) rideParts += part->material == model->material;
      }
    }
    paints.push_back({{"colour", Colour(model->material->colour)}, {"rideParts", rideParts}});
  }
  out["paints"] = std::move(paints);
  return out;
}

Json AttributesJson(const Atributes& panel) {
  Json out;
  const ShopChooseMoto* shop = panel._shop.Get();
  out["bike"] = shop ? Json(shop->GetIndex()) : Json();
  out["picked"] = panel.PickedAttribute();
  out["limited"] = panel.Limited();
  out["price"] = LabelText(panel.moneyText);
  out["shortfall"] = LabelText(panel.nomoneyText);
  out["popups"] = {{"buy", Shown(panel.popupbuy)}, {"noFunds", Shown(panel.popupNOfounds)}};
  Json bars = Json::array();
  for (int a = 0; a < 4; ++a) {
    int limit = 0;
    // Counts the segments switched on themselves, whatever their parents do, so the limit can be
    // read while the panel is hidden. With three of five segments on, the limit is 3.
    for (const auto& segment : panel.EmptyBars(a)) limit += segment && segment->ActiveSelf();
    Json filled = Json::array();
    for (const auto& segment : panel.FullBars(a)) {
      const eng::SceneObject* s = segment.Get();
      if (!s || !s->ActiveSelf()) continue;
      const auto* image = s->GetComponent<eng::Image>();
      // Colours are compared exactly, with the base colour first: should both panel colours be
      // equal, the segment is reported as "base".
      const char* kind = !image                              ? "other"
                         : image->colour == panel.basecolor  ? "base"
                         : image->colour == panel.extracolor ? "extra"
                                                             : "other";
      filled.push_back(kind);
    }
    bars.push_back({{"limit", limit},
                    {"filled", std::move(filled)},
                    {"buy", Interactable(panel.BuyButton(a))}});
  }
  out["bars"] = std::move(bars);
  return out;
}

}  // namespace

// Both keys are written every time, with null for a component that is not found, so readers need
// not test whether they exist.
void AddGarageDump(Json& dump, eng::Engine& engine) {
  const ShopChooseMoto* shop = engine.FindComponent<ShopChooseMoto>(true);
  dump["garage"] = shop ? GarageJson(*shop) : Json();
  const Atributes* panel = engine.FindComponent<Atributes>(true);
  dump["attributes"] = panel ? AttributesJson(*panel) : Json();
}

}  // namespace zx
