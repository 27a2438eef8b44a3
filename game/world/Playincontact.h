#pragma once
// Plays a sound when something bumps into its object after the run has ended (a wrecked
// bike hitting a car, say): at the start of a collision, in run state end, if the audio
// item is not playing already.

#include <string>

#include "engine/core/Component.h"

class Playincontact : public eng::Component {
 public:
  std::string audioID;  // scene data: an audio item of the audio library

  void OnCollisionBegun(const eng::Collision& collision) override;
};
