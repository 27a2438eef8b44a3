/*
 * Holds the switch's state and shows the graphic that belongs to it.
 */
#include "engine/ui/Switch.h"

namespace eng {

void Switch::SetIsOn(bool on) {
  if (on == isOn_) return;
  // State and graphics change before the event, so callbacks already see the new state.
  SetIsOnWithoutNotify(on);
  onChanged.Fire(on);
}

void Switch::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphics();
}

void Switch::ShowGraphics() {
  if (SceneObject* on = onGraphic.Get()) on->SetActive(isOn_);
  if (SceneObject* off = offGraphic.Get()) off->SetActive(!isOn_);
}

}  // namespace eng
