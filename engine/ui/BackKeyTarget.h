#pragma once
// Takes the device's back key before the screen beneath it does, as a phone's back button
// closes what is open on top first. A popup, a panel or a page carries one: while its
// object is active under an active canvas, a press of the back key goes to the topmost
// target (in draw order, as a pointer finds the topmost control: canvases of a higher sort
// order first, later siblings over earlier ones, children over their parent) and to nothing
// else: for the rest of that frame the key reads as not pressed. With no target open, the
// press stays for the screen (the game's flow).
//
// Its action is what leaving the popup means there: cancel, close, resume.
//
// A full-screen card that takes all input (a test ad, the store's review card) also takes
// every key (SetTakesAllKeys): while it is the topmost target, the game reads no key at all.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class UiSystem;

class BackKeyTarget : public Component {
 public:
  UiEvent<> onBack;

  void SetTakesAllKeys(bool takes);
  bool TakesAllKeys() const { return takesAllKeys_; }

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  // One that takes all keys is counted by the UI system while it is open, so that a frame
  // without one looks for none.
  void Recount();

  bool takesAllKeys_ = false;
  bool open_ = false;
  Ref<UiSystem> countedBy_;
};

}  // namespace eng
