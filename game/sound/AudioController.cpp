#include "game/sound/AudioController.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/sound/SoundSwitches.h"

void AudioController::OnCreated() {
  eng::AudioLibrary& library = GetEngine().Audio();
  library.AddCategory(SoundSwitches::Music);  // false, and no change, when it exists
  library.AddCategory(SoundSwitches::SFX);
  // A scene reload makes a new controller for the same library: its bank is in already.
  if (!loadBank || !library.Items().empty()) return;
  loadBank(library);
  if (library.Items().empty()) eng::Log::Warning("audio: the sound bank added no items");
}
