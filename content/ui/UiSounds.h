#pragma once
// The UI's sound cues, by what a control is, so that every screen sounds the same:
//   Primary   the main action of a screen or popup (play, buy, confirm, resume): "ui_click"
//   Secondary back, cancel, close, menu, settings, equip, the settings' choices: "ui_select"
//   Browse    showing another bike or colour: "ui_select"
// and a popup, panel or page that opens or closes: "ui_pop1" (PopupSound, see ui::AsPopup).

#include "engine/core/Component.h"

namespace content::sound {

void Primary();
void Secondary();
void Browse();

// Plays the popup cue when its object opens and when it closes.
class PopupSound : public eng::Component {
 public:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace content::sound
