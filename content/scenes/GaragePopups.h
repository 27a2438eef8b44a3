#pragma once
// The garage's popups and tutorial pages: each a dimmed backdrop over the screen with an
// opaque box, hidden until opened, which takes the back key while open. A purchase popup names
// what is offered and its price in coins (the back key cancels); the not-enough-coins popup
// says how many more it takes.

#include <string>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace content {

// A popup whose controller opens it on "Open" and closes it on "Close".
struct Popup {
  eng::SceneObject* root = nullptr;
  eng::SceneObject* box = nullptr;
  eng::Animator* animator = nullptr;
};

// What is for sale (`item`, set when the popup opens), "WOULD YOU LIKE TO MAKE A
// PURCHASE?", the price (a label named `priceName`) in coins, and the confirm and cancel
// controls. A colour's offer also shows the colour (`chip`).
struct PurchasePopup {
  Popup popup;
  eng::Label* item = nullptr;
  eng::Image* chip = nullptr;
  eng::Label* price = nullptr;
  eng::Button* confirm = nullptr;
  eng::Button* cancel = nullptr;
};

struct PurchaseNames {
  std::string popup, price, confirm, cancel;
};

// In the middle of the screen.
PurchasePopup MakePurchasePopup(eng::SceneObject& parent, const PurchaseNames& names);
// Over the garage's side panel, on a lighter backdrop, with a chip of the colour: the bike
// beside it shows the colour too.
PurchasePopup MakeColourPurchasePopup(eng::SceneObject& parent, const PurchaseNames& names);

// "NOT ENOUGH COINS", "Need more:" with the shortfall (a label named `shortfallName`) in
// coins, and one control.
struct NoFundsPopup {
  Popup popup;
  eng::Label* shortfall = nullptr;
  eng::Button* ok = nullptr;
};

NoFundsPopup MakeNoFundsPopup(eng::SceneObject& parent, const std::string& name,
                              const std::string& shortfallName, const std::string& okName);

// A full-screen tutorial page with its text (and, with `hintRow`, a second text beneath it)
// and a control that closes it.
eng::SceneObject& MakeTutorialPage(eng::SceneObject& parent, const std::string& name,
                                   const char* textRow, const std::string& closeName,
                                   eng::Button*& close, const char* hintRow = nullptr);

// The garage's popups, each named after what it offers.
struct GaragePopupSet {
  PurchasePopup buyMoto, buyColor, buyPoint;
  NoFundsPopup noFunds, noFundsPoint;
};

// The popups, above everything else of the garage.
GaragePopupSet MakeGaragePopups(eng::SceneObject& garage);

}  // namespace content
