// The garage screen's bindings: what each control does when clicked, with its sound.
#include <cstddef>
#include <string>
#include <utility>

#include "content/garage/BikePaint.h"
#include "content/scenes/GamePlayParts.h"
#include "content/scenes/GarageParts.h"
#include "content/ui/UiSounds.h"
#include "game/data/English.h"
#include "game/garage/Atributes.h"
#include "game/garage/SaveLoadMotoWexlo.h"
#include "game/garage/ShopChooseMoto.h"
#include "game/garage/ShopManager.h"
#include "game/garage/Tutorial.h"
#include "game/run/GameManager.h"
#include "game/run/UI_Manager.h"

namespace content {
namespace {

// Does nothing for a null popup or one without an Animator. It only sets the trigger; hiding the
// popup is left to its animator.
void Fire(eng::SceneObject* popup, const char* trigger) {
  if (auto* anim = popup ? popup->GetComponent<eng::Animator>() : nullptr)
    anim->SetTrigger(trigger);
}

// A missing row gives an empty string, so a caption built from it still works but shows only what
// the caller appends.
std::string RowText(English::rowIds id) {
  const EnglishRow* row = English::Instance().GetRow(id);
  return row ? std::string(row->GetStringData("TEXT")) : std::string();
}

// Leaving for the menu.
void BindLeaving(const GarageLayout& layout, const GamePlayRefs& refs) {
  // The handlers keep copies of these references, not of the GamePlayRefs itself, which each load
  // of the scene empties and fills again.
  const eng::Ref<UI_Manager> flow = refs.uiManager;
  const eng::Ref<GameManager> game = refs.gameManager;
  layout.back->onClick.Add([flow, game] {
    sound::Secondary();
    if (UI_Manager* ui = flow.Get()) ui->Menubackbutton();
    if (GameManager* manager = game.Get()) manager->SetFakeSceneMenu();
  });
}

// Browsing the bikes, equipping one, and buying one not owned. Each offer names what it
// sells. A refused purchase leaves the not-enough-coins popup alone on the screen; its
// control brings the purchase popup back.
void BindBikes(const GarageLayout& layout, const GaragePopupSet& popups, ShopChooseMoto& shop) {
  // The handlers below capture plain pointers, so the shop and the popups must live as long as the
  // buttons that hold them.
  ShopChooseMoto* s = &shop;
  eng::SceneObject* motoPopup = popups.buyMoto.popup.root;
  eng::SceneObject* noFundsPopup = popups.noFunds.popup.root;
  layout.left->onClick.Add([s] {
    sound::Browse();
    s->MotoLeft();
  });
  layout.right->onClick.Add([s] {
    sound::Browse();
    s->MotoRight();
  });
  layout.equip->onClick.Add([s] {
    sound::Secondary();
    s->SelectMoto();
  });
  eng::Label* motoItem = popups.buyMoto.item;
  // The index is read at the click, not at binding, so the popup names the bike on show at that
  // moment.
  layout.offerMoto->onClick.Add([s, motoPopup, motoItem] {
    sound::Primary();
    motoItem->SetText(BikeName(s->GetIndex()));
    motoPopup->SetActive(true);
  });
  // The purchase returns nothing that is used here; a refusal is noticed by the not-enough-coins
  // popup being active afterwards. The check must therefore follow the purchase. When it is not
  // active, this handler leaves the purchase popup as it is.
  popups.buyMoto.confirm->onClick.Add([s, motoPopup, noFundsPopup] {
    sound::Primary();
    s->BuyMotoCycle();
    if (noFundsPopup->ActiveSelf()) Fire(motoPopup, "Close");
  });
  popups.buyMoto.cancel->onClick.Add([motoPopup] {
    sound::Secondary();
    Fire(motoPopup, "Close");
  });
  // Bike and colour purchases share this popup, so this one handler serves the refusals of both.
  popups.noFunds.ok->onClick.Add([s, noFundsPopup] {
    sound::Secondary();
    noFundsPopup->SetActive(false);
    s->OpenPopupCancel();
  });
}

// Choosing an owned colour of the shown bike, and buying one: its offer shows the colour
// on the bike at once, and cancelling takes it back.
void BindColours(const GarageLayout& layout, const GaragePopupSet& popups, ShopChooseMoto& shop) {
  ShopChooseMoto* s = &shop;
  eng::SceneObject* colorPopup = popups.buyColor.popup.root;
  eng::SceneObject* noFundsPopup = popups.noFunds.popup.root;
  // Each handler captures its own copy of c, which ties swatch, offer and paint entry of the same
  // index together.
  for (int c = 0; c < kColorsPerBike; ++c) {
    layout.swatches[static_cast<std::size_t>(c)]->onClick.Add([s, c] {
      sound::Browse();
      s->SetColor(c);
    });
    eng::Label* colorItem = popups.buyColor.item;
    eng::Image* chip = popups.buyColor.chip;
    // The text and chip are set before the popup is shown, from the bike on show at the click.
    // SetPriceColor passes on which colour is offered; the confirm handler calls BuyColor without
    // an index and so depends on this having run first.
    layout.colourOffers[static_cast<std::size_t>(c)]->onClick.Add(
        [s, c, colorPopup, colorItem, chip] {
          sound::Browse();
          colorItem->SetText(BikeName(s->GetIndex()));
          const auto& paint = BikePaints(static_cast<MotoType>(s->GetIndex()));
          chip->colour = paint[static_cast<std::size_t>(c)];
          colorPopup->SetActive(true);
          s->SetPriceColor(c);
        });
  }
  popups.buyColor.confirm->onClick.Add([s, colorPopup, noFundsPopup] {
    sound::Primary();
    s->BuyColor();
    if (noFundsPopup->ActiveSelf()) Fire(colorPopup, "Close");
  });
  // Cancelling has to undo the colour shown by the offer as well as close the popup, unlike
  // cancelling a bike, where nothing was changed.
  popups.buyColor.cancel->onClick.Add([s, colorPopup] {
    sound::Secondary();
    s->RefoundColor();
    Fire(colorPopup, "Close");
  });
}

// Buying a point of an attribute. Every confirm closes the popup, so a point is only ever
// sold after its own pick.
void BindAttributes(const GarageLayout& layout, const GaragePopupSet& popups, Atributes& seller) {
  Atributes* a = &seller;
  eng::SceneObject* pointPopup = popups.buyPoint.popup.root;
  eng::SceneObject* pointNoFunds = popups.noFundsPoint.popup.root;
  // The order is the attribute index: entry 2, TXT_Handling, labels attributes[2] and goes to the
  // seller as PopUpAttributes(2). Reordering this list alone would put the wrong name on a
  // purchase.
  constexpr English::rowIds kAttributeRows[] = {
      English::rowIds::TXT_MaxSpeed, English::rowIds::TXT_Accel, English::rowIds::TXT_Handling,
      English::rowIds::TXT_Braking};
  eng::Label* pointItem = popups.buyPoint.item;
  for (int i = 0; i < 4; ++i) {
    // Built once at binding, so each handler carries its finished text and does not look the row
    // up again.
    const std::string item = RowText(kAttributeRows[i]) + " +1";
    layout.attributes[static_cast<std::size_t>(i)].buy->onClick.Add(
        [a, i, pointPopup, pointItem, item] {
          sound::Primary();
          pointItem->SetText(item);
          pointPopup->SetActive(true);
          a->PopUpAttributes(i);
        });
  }
  // SetPlusAttribute gets no index: the point is the one last passed to PopUpAttributes. The popup
  // is closed whatever the outcome, with no check for a refusal.
  popups.buyPoint.confirm->onClick.Add([a, pointPopup] {
    sound::Primary();
    a->SetPlusAttribute();
    Fire(pointPopup, "Close");
  });
  popups.buyPoint.cancel->onClick.Add([pointPopup] {
    sound::Secondary();
    Fire(pointPopup, "Close");
  });
  // Only hides itself: the purchase popup was already told to close on confirm, so another try
  // starts from an attribute's buy button.
  popups.noFundsPoint.ok->onClick.Add([pointNoFunds] {
    sound::Secondary();
    pointNoFunds->SetActive(false);
  });
}

// The tutorial pages close with their control; closing the gameplay page begins the run's
// countdown.
void BindTutorialPages(const TutorialPages& pages) {
  eng::SceneObject* storeShown = pages.store;
  pages.closeStore->onClick.Add([storeShown] {
    sound::Secondary();
    storeShown->SetActive(false);
  });
  eng::SceneObject* gameplayShown = pages.gameplay;
  const eng::Ref<Tutorial> tutorial = pages.tutorial;
  // The countdown is looked up through the tutorial at the click, because the scene links the two
  // in WireGarage, its last step, after the garage is built. If either is gone, the page closes
  // and no countdown starts.
  pages.closeGameplay->onClick.Add([tutorial, gameplayShown] {
    sound::Secondary();
    gameplayShown->SetActive(false);
    const Tutorial* shown = tutorial.Get();
    if (eng::SceneObject* counter = shown ? shown->counter.Get() : nullptr) {
      counter->SetActive(true);
    }
  });
}

// Entering the garage from the menu: the menu and its camera make way for the garage, and
// the garage page is offered.
void BindEntry(const GamePlayRefs& refs) {
  // The button is found by its object's name under the main menu, so the menu must be built first,
  // as the scene's order of steps does. If the menu, the object or its Button is missing, nothing
  // is bound.
  eng::SceneObject* entry =
      refs.mainMenu ? refs.mainMenu->FindDescendant("SetFakeSceneStore") : nullptr;
  auto* play = entry ? entry->GetComponent<eng::Button>() : nullptr;
  if (!play) return;
  const eng::Ref<eng::SceneObject> menu = refs.mainMenu;
  const eng::Ref<eng::SceneObject> camera = refs.menuCamera;
  const eng::Ref<eng::SceneObject> backdrop = refs.garageBackdrop;
  const eng::Ref<eng::SceneObject> garage = refs.garage;
  const eng::Ref<GameManager> game = refs.gameManager;
  const eng::Ref<Tutorial> tutorial = refs.tutorial;
  play->onClick.Add([menu, camera, backdrop, garage, game, tutorial] {
    sound::Primary();
    // Each object is switched on its own, so one that is gone does not keep the others from
    // changing.
    for (const auto& [object, shown] : {std::pair{menu, false}, std::pair{camera, false},
                                        std::pair{backdrop, true}, std::pair{garage, true}}) {
      if (eng::SceneObject* o = object.Get()) o->SetActive(shown);
    }
    if (GameManager* manager = game.Get()) manager->SetFakeSceneStore();
    if (Tutorial* pages = tutorial.Get()) pages->OpenTutorialStore();
  });
}

}  // namespace

// Call once per built garage, since each call adds handlers to the buttons. The menu, backdrop,
// garage, tutorial and manager references must be filled by then: the handlers copy them here and
// would not see a later assignment.
void BindGarage(const GarageLayout& layout, const GaragePopupSet& popups,
                const TutorialPages& pages, ShopChooseMoto& shop, Atributes& seller,
                const GamePlayRefs& refs) {
  BindLeaving(layout, refs);
  BindBikes(layout, popups, shop);
  BindColours(layout, popups, shop);
  BindAttributes(layout, popups, seller);
  BindTutorialPages(pages);
  BindEntry(refs);
}

// Kept apart from BindGarage because the ride's HUD and the ShopManager come from later steps than
// the garage; calling it before they exist would leave the handler with empty references.
void BindStart(eng::Button& start, const GamePlayRefs& refs) {
  const eng::Ref<ShopManager> holder = refs.shopManager;
  const eng::Ref<eng::SceneObject> backdrop = refs.garageBackdrop;
  const eng::Ref<eng::SceneObject> ride = refs.rideHud;
  const eng::Ref<Tutorial> tutorial = refs.tutorial;
  start.onClick.Add([holder, backdrop, ride, tutorial] {
    sound::Primary();
    if (ShopManager* bikes = holder.Get()) {
      // The bike comes from SaveLoadMotoWexlo, not from the shop's browsing index. It is selected
      // before ActiveMoto, which takes no index of its own.
      bikes->SelectMoto(SaveLoadMotoWexlo::GetActualMoto());
      bikes->ActiveMoto();
    }
    if (eng::SceneObject* shown = backdrop.Get()) shown->SetActive(false);
    if (eng::SceneObject* shown = ride.Get()) shown->SetActive(true);
    // The garage is left: the back key now belongs to the ride.
    GameManager::fakescene = Fakescene::gameplay;
    // Comes last, once the ride's HUD is shown and the back key has changed hands. The countdown
    // is not started here but by the gameplay page's close button, in BindTutorialPages.
    if (Tutorial* pages = tutorial.Get()) pages->OpenGameplay();
  });
}

}  // namespace content
