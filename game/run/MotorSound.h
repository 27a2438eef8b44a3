#pragma once
// The bike's engine loop: an audio source on the bike object, played while the bike rides.
// The HUD sets its pitch from the speed. The item id is scene data (the sound bank's engine
// loop); the item is looked up at the first Play, once the sound bank has been loaded.

#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class MotorSound : public eng::Component {
 public:
  std::string audioID;  // scene data: the engine loop's audio item

  void Play();
  void Stop();
  bool IsPlaying() const;
  void SetPitch(float pitch);
  float Pitch() const;

  // A sound on an object that is switched off falls silent.
  void OnDisabled() override;

 private:
  // The source with its item; false while the item cannot be found.
  bool Ready();

  std::optional<eng::AudioSource> source_;
  bool hasItem_ = false;
  float pitch_ = 1.0f;
};
