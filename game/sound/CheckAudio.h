#pragma once
// The music and effects switches of the settings screen. On its first frame it applies the
// stored switches to the library (storing "on" for a first start) and hides the toggle
// objects of a switch that is off; its buttons flip a switch.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class CheckAudio : public eng::Component {
 public:
  // Scene data: objects hidden on the first frame when music, or effects, are off.
  std::vector<eng::Ref<eng::SceneObject>> togglemusic;
  std::vector<eng::Ref<eng::SceneObject>> togglesfx;

  CheckAudio();

  void OnFirstFrame() override;

  // Flip the music, or effects, switch: stored and applied at once. The toggle objects are
  // left as they are.
  void ClickMusic();
  void ClickSFX();
};
