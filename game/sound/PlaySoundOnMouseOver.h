#pragma once
// Plays one audio item when the pointer moves over a control; it starts even if it is
// playing already.

#include <string>

#include "engine/core/Component.h"

class PlaySoundOnMouseOver : public eng::Component {
 public:
  std::string audioID = "over_button";  // scene data

  PlaySoundOnMouseOver();

  void MouseOver();
};
