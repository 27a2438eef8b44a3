#pragma once
// The garage screen: shows one of the four bikes at a time, browses left and right, buys the
// shown bike with coins, equips an owned bike, and buys and chooses paint colours per bike.
// It keeps the attribute panel (Atributes) in step with the shown bike.
//
// Prices come from the bike's balancing row ("PRICE", "COLOR PRICE"); ownership, coins, the
// equipped bike and each bike's shown colour live in the saved progress. A purchase goes
// through only when the balance is strictly greater than the price.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class Button;
class Label;
class MeshRenderer;
class SceneObject;
}  // namespace eng
class Atributes;
class ShopManager;

class ShopChooseMoto : public eng::Component {
 public:
  // --- Scene data ---
  eng::Ref<eng::Animator> animmotos;      // the bike display: trigger "Moto0".."Moto3"
  eng::Ref<eng::Animator> animcontainer;  // the display frame: boolean "Lock" (not owned)
  eng::Ref<eng::Button> leftButton, rightButton;
  eng::Ref<eng::Button> selectquippedmoto;     // the equip button
  eng::Ref<eng::Button> play;                  // starts a run; shown only while the bike is owned
  eng::Ref<eng::Button> PlayBuy;               // offers the purchase; shown only while not owned
  eng::Ref<eng::Animator> closebuy;            // the bike purchase popup: trigger "Close"
  eng::Ref<eng::SceneObject> buttonequipped;   // the "owned" mark
  eng::Ref<eng::Animator> buttonequippedanim;  // its animation: trigger "Close" hides it
  eng::Ref<eng::Button> buybutton;             // the buy button of the shown bike
  eng::Ref<eng::Label> money;                  // coin balance
  eng::Ref<eng::Label> motoPrice;              // price of the shown bike
  // The paints of bikes 0, 1, 2, 3: colour index c is the paint at c. A paint is the colour
  // that the kind's shared material takes (our materials are painted by colour).
  std::vector<glm::vec4> lambretaTexture, crossTexture, harleyTexture, raiabuzaTexture;
  // The garage models of bikes 0, 1, 2, 3, drawn with their kind's shared material.
  eng::Ref<eng::MeshRenderer> lambretaMesh, crossMesh, harleyMesh, raiabuzaMesh;
  std::vector<eng::Ref<eng::Button>> colorButtons;          // chooses an owned colour
  std::vector<eng::Ref<eng::Button>> unlockedcolorButtons;  // offers a colour not yet owned
  eng::Ref<eng::Label> motoPricePOPUP;                      // bike price in the purchase popup
  eng::Ref<eng::Label> motoPriceColorPOPUP;  // colour price in the colour purchase popup
  eng::Ref<eng::Animator> closebuyColor;     // the colour purchase popup: trigger "Close"
  eng::Ref<eng::SceneObject> popupNofounds;  // the not-enough-coins popup
  eng::Ref<eng::Label> textNoFounds;         // the shortfall shown in it
  eng::Ref<eng::SceneObject> buyColorPOPUP, buyMotoPOPUP;
  eng::Ref<eng::Label> money2;  // a second coin balance label

  // Replaced by the scene's single ShopManager when the garage is created.
  eng::Ref<ShopManager> shopmanager;
  // The owned bike indices in memory, a copy of the saved list; read by the attribute panel.
  std::vector<std::int32_t> mymotos;

  ShopChooseMoto();

  // Finds its partners, shows the equipped bike, seeds ownership on a first start and equips.
  void OnCreated() override;
  // Every time the garage opens: screen "store", the equipped bike and its colour shown.
  void OnEnabled() override;
  // Leaving the garage, whichever way: its popups close and an unpaid colour preview is
  // taken back, so nothing open or unpaid waits for the next visit.
  void OnDisabled() override;
  // Quitting takes an unpaid preview back too.
  void OnAppQuit() override;

  void MotoLeft();
  void MotoRight();
  // Equips the shown bike (no ownership check: only owned bikes offer it).
  void SelectMoto();
  void BuyMotoCycle();
  // Paints the shown bike in colour `_texturecolorindex` and stores it as its shown colour.
  void SetColor(std::int32_t _texturecolorindex);
  // Offers colour `_colortobuy`: its price on the popup, and a preview (stored at once).
  void SetPriceColor(std::int32_t _colortobuy);
  void BuyColor();
  // Cancels the colour offer: the colour shown before the preview comes back.
  void RefoundColor();
  // Reopens the purchase popup of the last attempt (bike or colour).
  void OpenPopupCancel();
  std::int32_t GetIndex() const { return index; }
  // Both coin labels; unless `_isfirst`, the purchase cue plays first.
  void UpdateScoreUI(bool _isfirst);
  void Closeshop() {}

  // Read-only views for the state dump.
  bool LastAttemptWasBike() const { return buymoto; }
  std::int32_t OfferedColor() const { return colornum; }

 private:
  bool HasMoto() const;
  void Havecolor();
  void Bought(bool _soundbuy);
  void DelayMoneyLabel();
  void ColorPreview(std::int32_t _texturecolorindex);
  void SetBuyButtonActive(bool active);
  void UpdateBuyButtonActive();

  // The equipped bike from the saved progress, kept within the four bikes.
  std::int32_t StoredMoto() const;
  void ApplyBrowseButtons();
  void ShowBike();  // the shown-bike steps after browsing
  // Whether bike kind `kind` has a paint of colour `color`.
  bool HasPaint(std::int32_t kind, std::int32_t color) const;
  // Sets the kind's shared paint to its colour `color`; false when there is no such paint.
  bool Paint(std::int32_t kind, std::int32_t color);
  void ShowShortfall(float shortfall);
  // The colour to show on the shown bike: its stored one when the bike owns it, else colour
  // 0 (an unpaid preview left behind by a quit mid-offer).
  std::int32_t OwnedShownColor() const;
  void CloseGaragePopups();

  std::int32_t index = 0;
  std::int32_t colornum = 0;
  bool buymoto = false;
  eng::Ref<Atributes> atributes;
  std::int32_t _oldcolor = 0;
  bool previewing = false;  // a colour offer's preview is shown and not paid for
};
