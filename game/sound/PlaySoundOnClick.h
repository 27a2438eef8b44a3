#pragma once
// Plays one of two audio items when a button is clicked; each starts even if it is playing
// already.

#include <string>

#include "engine/core/Component.h"

class PlaySoundOnClick : public eng::Component {
 public:
  // Scene data.
  std::string audioID;
  std::string audioID2;

  PlaySoundOnClick();

  void OnClick();   // plays audioID
  void OnClick2();  // plays audioID2
};
