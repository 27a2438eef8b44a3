#pragma once
// Plays one audio item when a scene event (an animation event, a button) calls Play; it
// starts the item even if it is playing already.

#include <string>

#include "engine/core/Component.h"

class PlaySoundEvent : public eng::Component {
 public:
  std::string audioID = "next_button";  // scene data

  PlaySoundEvent();

  void Play();
};
