/*
 * Builds a complete garage in code for the garage tests: a fixture owns the preference store and
 * the engine, and Build() creates the objects and wires the panel and the shop to them. A test
 * fills the store, calls Build() once, then switches the garage with Open() and Close(), each
 * followed by one engine step. Pointers to the main parts stay in the fixture, so tests can call
 * the shop and inspect its widgets directly. The materials in paints are the same ones the models
 * draw with, which makes a repaint visible to the test.
 */
#pragma once
// A garage on a real engine with a fresh preference store: the bike holder with four bike
// objects, the attribute panel with its bars, buttons and popups, and the garage screen wired
// to its widgets, all under one "Garage" object that opens and closes like the screen.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/garage/Atributes.h"
#include "game/garage/ShopChooseMoto.h"
#include "game/garage/ShopManager.h"
#include "game/run/GameManager.h"

namespace garagetest {

// GoogleTest makes a new fixture object for every test, so the store and engine start empty each
// time. Only the current-store pointer and GameManager::fakescene are static and outlive a test,
// which is why SetUp and TearDown both set them.
class GarageTest : public ::testing::Test {
 protected:
  // Paints per bike, and also the number of colour buttons, so valid colours run from 0 to 3 and
  // kColors itself is the first invalid one.
  static constexpr int kColors = 4;
  static constexpr int kSegments = 10;

  void SetUp() override {
    eng::Preferences::SetCurrent(&store);
    GameManager::fakescene = Fakescene::menu;
  }
  void TearDown() override {
    // The store dies with the fixture, so the static pointer to it must be cleared first or it
    // would be left dangling.
    eng::Preferences::SetCurrent(nullptr);
    GameManager::fakescene = Fakescene::menu;
  }

  // A null parent puts the object at the top level, where opening and closing the garage does not
  // reach it.
  eng::SceneObject& Object(const std::string& name, eng::SceneObject* parent) {
    return engine.CreateObject(name, parent);
  }
  eng::Button& MakeButton(const std::string& name, eng::SceneObject* parent) {
    eng::SceneObject& object = Object(name, parent);
    object.AddComponent<eng::Image>();
    return object.AddComponent<eng::Button>();
  }
  eng::Label& MakeLabel(const std::string& name, eng::SceneObject* parent) {
    return Object(name, parent).AddComponent<eng::Label>();
  }
  // Popups start hidden. Build() later fetches the Animator added here for the shop's closebuy and
  // closebuyColor, so it has to be present.
  eng::SceneObject& MakePopup(const std::string& name, eng::SceneObject* parent) {
    eng::SceneObject& popup = Object(name, parent);
    popup.AddComponent<eng::Animator>();
    popup.SetActive(false);
    return popup;
  }

  // Builds the garage closed; Open() shows it.
  void Build() {
    // The holder and its bikes stand outside the garage object and so stay as they are when it
    // closes. A bike's place in motos is its number.
    holder = &Object("ShopManager", nullptr).AddComponent<ShopManager>();
    for (int i = 0; i < 4; ++i) {
      eng::SceneObject& bike = Object("Bike" + std::to_string(i), nullptr);
      bike.SetActive(false);
      holder->motos.push_back(&bike);
    }
    // Closed while it is built: its components come alive when it first opens.
    garage = &Object("Garage", nullptr);
    garage->SetActive(false);

    eng::SceneObject& attributes = Object("Attributes", garage);
    panel = &attributes.AddComponent<Atributes>();
    panel->basecolor = kBase;
    panel->extracolor = kExtra;
    // These three tables let one loop fill the panel's separate members. They must list the
    // attributes in the same order, top speed, acceleration, handling, braking, or a buy button
    // would end up beside the wrong bar.
    std::vector<eng::Ref<eng::SceneObject>>* empty[] = {
        &panel->emptyBarsMAXSPEED, &panel->emptyBarsACCELERATION, &panel->emptyBarsHANDLING,
        &panel->emptyBarsBRAKING};
    std::vector<eng::Ref<eng::SceneObject>>* full[] = {
        &panel->fullBarsMAXSPEED, &panel->fullBarsACCELERATION, &panel->fullBarsHANDLING,
        &panel->fullBarsBRAKING};
    eng::Ref<eng::Button>* buy[] = {&panel->buyattributesmaxspeed, &panel->buyattributesacell,
                                    &panel->buyattributeshandle, &panel->buyattributesbrake};
    for (int a = 0; a < 4; ++a) {
      // Segments are appended from first to last, so a segment's index is its position in the bar.
      for (int j = 0; j < kSegments; ++j) {
        empty[a]->push_back(&Object("Empty" + std::to_string(j), &attributes));
        eng::SceneObject& filled = Object("Full" + std::to_string(j), &attributes);
        filled.AddComponent<eng::Image>();
        full[a]->push_back(&filled);
      }
      *buy[a] = &MakeButton("PopUpAttributes" + std::to_string(a), &attributes);
    }
    pointPopup = &MakePopup("AttributesBuyPopup", garage);
    panel->popupbuy = pointPopup;
    panel->moneyText = &MakeLabel("moneyText", pointPopup);
    panel->popupNOfounds = &MakePopup("AttributesNoFundsPopup", garage);
    panel->nomoneyText = &MakeLabel("nomoneyText", panel->popupNOfounds.Get());

    // The garage screen comes alive after every controller it drives.
    display = &Object("MotoDisplay", garage).AddComponent<eng::Animator>();
    eng::SceneObject& logic = Object("ShopChooseMoto", garage);
    shop = &logic.AddComponent<ShopChooseMoto>();
    // The panel is made before the shop, so this link back can only be set once the shop exists.
    panel->_shop = shop;
    shop->animmotos = display;
    shop->animcontainer = &Object("MotoFrame", garage).AddComponent<eng::Animator>();
    shop->leftButton = &MakeButton("MotoLeft", garage);
    shop->rightButton = &MakeButton("MotoRight", garage);
    eng::SceneObject& equipped = Object("Equipped", garage);
    shop->buttonequipped = &equipped;
    shop->buttonequippedanim = &equipped.AddComponent<eng::Animator>();
    shop->selectquippedmoto = &MakeButton("SelectMoto", &equipped);
    shop->play = &MakeButton("ActiveMoto", garage);
    // One button fills two members, PlayBuy and buybutton, so a change made through either shows
    // in both.
    eng::Button& offer = MakeButton("OpenBuyMotoPopup", garage);
    shop->PlayBuy = &offer;
    shop->buybutton = &offer;
    shop->money = &MakeLabel("money", garage);
    shop->money2 = &MakeLabel("money2", garage);
    shop->motoPrice = &MakeLabel("motoPrice", garage);
    eng::SceneObject& buyMoto = MakePopup("BuyMotoPopup", garage);
    shop->buyMotoPOPUP = &buyMoto;
    shop->closebuy = buyMoto.GetComponent<eng::Animator>();
    shop->motoPricePOPUP = &MakeLabel("motoPricePOPUP", &buyMoto);
    eng::SceneObject& buyColor = MakePopup("BuyColorPopup", garage);
    shop->buyColorPOPUP = &buyColor;
    shop->closebuyColor = buyColor.GetComponent<eng::Animator>();
    shop->motoPriceColorPOPUP = &MakeLabel("motoPriceColorPOPUP", &buyColor);
    shop->popupNofounds = &MakePopup("NoFundsPopup", garage);
    shop->textNoFounds = &MakeLabel("textNoFounds", shop->popupNofounds.Get());
    // Both tables are in bike order: lambreta 0, cross 1, harley 2, raiabuza 3. The loop index
    // below is therefore the bike number for textures, meshes and paints alike.
    std::vector<glm::vec4>* textures[] = {&shop->lambretaTexture, &shop->crossTexture,
                                          &shop->harleyTexture, &shop->raiabuzaTexture};
    eng::Ref<eng::MeshRenderer>* meshes[] = {&shop->lambretaMesh, &shop->crossMesh,
                                             &shop->harleyMesh, &shop->raiabuzaMesh};
    for (int i = 0; i < 4; ++i) {
      for (int c = 0; c < kColors; ++c) textures[i]->push_back(Paint(i, c));
      auto& model = Object("Model" + std::to_string(i), garage).AddComponent<eng::MeshRenderer>();
      // The fixture and the model hold the same material, so a colour the shop sets through the
      // mesh can be read from paints.
      paints[static_cast<std::size_t>(i)] = std::make_shared<eng::Material>();
      model.material = paints[static_cast<std::size_t>(i)];
      *meshes[i] = &model;
    }
    // Both button lists are indexed by colour: one for choosing a paint, the other for asking its
    // price.
    for (int c = 0; c < kColors; ++c) {
      eng::Button& choose = MakeButton("SetColor" + std::to_string(c), garage);
      // Tests read the "Unlocked" flag of an owned colour from this Animator.
      choose.Owner().AddComponent<eng::Animator>();
      shop->colorButtons.push_back(&choose);
      shop->unlockedcolorButtons.push_back(
          &MakeButton("SetPriceColor" + std::to_string(c), garage));
    }
  }

  void Open() {
    garage->SetActive(true);
    engine.Step();
  }
  void Close() {
    garage->SetActive(false);
    engine.Step();
  }

  // A distinct paint per bike and colour.
  static glm::vec4 Paint(int bike, int color) {
    // Paint(2, 3) is (0.3, 0.6, 0.5, 1). The blue of 0.5 also sets every paint apart from the
    // plain white of a material not yet painted.
    return {0.1f * static_cast<float>(bike + 1), 0.2f * static_cast<float>(color), 0.5f, 1.0f};
  }
  static bool Interactable(const eng::Ref<eng::Button>& button) {
    // An unset reference counts as not interactable and is not followed.
    return button && button->interactable;
  }

  static constexpr glm::vec4 kBase{0.0f, 0.7f, 0.7f, 1.0f};
  static constexpr glm::vec4 kExtra{1.0f, 0.6f, 0.1f, 1.0f};

  eng::Preferences store;
  // Declared after the store and so destroyed before it; TearDown has already cleared the current
  // store by then.
  eng::Engine engine;
  // The pointers from here to shop are null until Build() has run.
  ShopManager* holder = nullptr;
  eng::SceneObject* garage = nullptr;
  Atributes* panel = nullptr;
  eng::SceneObject* pointPopup = nullptr;
  eng::Animator* display = nullptr;
  ShopChooseMoto* shop = nullptr;
  std::array<std::shared_ptr<eng::Material>, 4> paints;
};

}  // namespace garagetest
