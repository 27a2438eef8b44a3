/*
 * Connects the stored music and effects switches to the volumes of their library categories. The
 * first frame fills in missing keys, then reads each switch, hides its objects if it is off and
 * sets its volume. Later clicks go through one shared flip that reads the store again, so the
 * stored value, not a member, is the state that counts.
 */
#include "game/sound/CheckAudio.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/sound/SoundSwitches.h"

namespace {

void Hide(const std::vector<eng::Ref<eng::SceneObject>>& objects) {
  for (const eng::Ref<eng::SceneObject>& object : objects) {
    if (object) object->SetActive(false);
  }
}

// Flips the switch under `key`: only a stored "off" turns it on.
void Flip(eng::AudioLibrary& library, std::string_view key, std::string_view category) {
  // A stored 0 (on) becomes 1 with volume 0; a stored 1 becomes 0 with volume 1.
  const bool turnOn = SoundSwitches::Stored(key) == SoundSwitches::Off;
  SoundSwitches::Store(key, turnOn ? SoundSwitches::On : SoundSwitches::Off);
  SoundSwitches::Apply(library, category, turnOn);
}

}  // namespace

CheckAudio::CheckAudio() {
  RegisterMethod("ClickMusic", &CheckAudio::ClickMusic);
  RegisterMethod("ClickSFX", &CheckAudio::ClickSFX);
}

void CheckAudio::OnFirstFrame() {
  eng::Preferences& prefs = eng::Preferences::Current();
  for (std::string_view key : {SoundSwitches::MusicVolume, SoundSwitches::EffectsVolume}) {
    // Writes only missing keys, so a player's earlier choice survives.
    if (!prefs.HasKey(key)) prefs.SetInt(key, SoundSwitches::On);
  }
  eng::AudioLibrary& library = GetEngine().Audio();
  const bool musicOn = SoundSwitches::Stored(SoundSwitches::MusicVolume) == SoundSwitches::On;
  if (!musicOn) Hide(togglemusic);
  // Applied when on as well as when off, because the library outlives the scene and may still hold
  // a volume set earlier.
  SoundSwitches::Apply(library, SoundSwitches::Music, musicOn);
  const bool effectsOn = SoundSwitches::Stored(SoundSwitches::EffectsVolume) == SoundSwitches::On;
  if (!effectsOn) Hide(togglesfx);
  SoundSwitches::Apply(library, SoundSwitches::SFX, effectsOn);
}

void CheckAudio::ClickMusic() {
  Flip(GetEngine().Audio(), SoundSwitches::MusicVolume, SoundSwitches::Music);
}

void CheckAudio::ClickSFX() {
  Flip(GetEngine().Audio(), SoundSwitches::EffectsVolume, SoundSwitches::SFX);
}
