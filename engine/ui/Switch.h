#pragma once
// An on/off switch: a click flips it. Optional graphic objects are shown while it is on
// (onGraphic) or off (offGraphic).

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Switch : public UiControl {
 public:
  Ref<SceneObject> onGraphic;
  Ref<SceneObject> offGraphic;
  UiEvent<bool> onChanged;  // fired with the new state whenever it changes

  bool IsOn() const { return isOn_; }
  // Sets the state; fires onChanged if it changed.
  void SetIsOn(bool on);
  // Sets the state (scene data, restoring a saved state) without firing onChanged.
  void SetIsOnWithoutNotify(bool on);

  void OnCreated() override { ShowGraphics(); }

 protected:
  void Click() override { SetIsOn(!isOn_); }

 private:
  void ShowGraphics();
  bool isOn_ = true;
};

}  // namespace eng
