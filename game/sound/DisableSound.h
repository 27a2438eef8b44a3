#pragma once
// A sound switch of the settings screen: music, effects, or both. On its first frame it
// shows the stored state on its switch widget; each click of the widget flips its own
// on/off state (which starts as on, whatever is stored) and stores and applies it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Switch.h"

class DisableSound : public eng::Component {
 public:
  // Scene data.
  std::string Category;          // "Music", "SFX", or anything else for both
  eng::Ref<eng::Switch> toggle;  // the switch widget; its changes are bound to OnClick

  bool isAudioEnable = true;  // not read from the preference store

  DisableSound();

  // Sets the widget on (without telling its listeners, so no click follows) when the stored
  // state says so; otherwise leaves it as the scene set it.
  void OnFirstFrame() override;

  // Flips isAudioEnable, then sets the category's volume and stores its switch to match.
  void OnClick();
};
