/*
 * Links a switch widget to the stored sound switches. The first frame only reads the store and may
 * turn the widget on; clicks work from the component's own flag and write both the library volume
 * and the store.
 */
#include "game/sound/DisableSound.h"

#include "engine/core/Engine.h"
#include "game/sound/SoundSwitches.h"

DisableSound::DisableSound() { RegisterMethod("OnClick", &DisableSound::OnClick); }

void DisableSound::OnFirstFrame() {
  const int music = SoundSwitches::Stored(SoundSwitches::MusicVolume);
  const int effects = SoundSwitches::Stored(SoundSwitches::EffectsVolume);
  bool on = false;
  if (Category == SoundSwitches::Music) {
    on = music == SoundSwitches::On;
  } else if (Category == SoundSwitches::SFX) {
    on = effects == SoundSwitches::On;
  } else {
    // The switch for both shows on while either is off.
    on = music == SoundSwitches::Off || effects == SoundSwitches::Off;
  }
  // An empty widget reference is skipped, so the component also works without a widget.
  if (eng::Switch* widget = toggle.Get(); widget && on) widget->SetIsOnWithoutNotify(true);
}

void DisableSound::OnClick() {
  isAudioEnable = !isAudioEnable;
  const int stored = isAudioEnable ? SoundSwitches::On : SoundSwitches::Off;
  eng::AudioLibrary& library = GetEngine().Audio();
  const bool music = Category == SoundSwitches::Music;
  const bool effects = Category == SoundSwitches::SFX;
  // The tests are negated so that a category for both passes each of them: "Music" runs only this
  // block, "SFX" only the next, and another text runs both.
  if (!effects) {
    SoundSwitches::Apply(library, SoundSwitches::Music, isAudioEnable);
    SoundSwitches::Store(SoundSwitches::MusicVolume, stored);
  }
  if (!music) {
    SoundSwitches::Apply(library, SoundSwitches::SFX, isAudioEnable);
    SoundSwitches::Store(SoundSwitches::EffectsVolume, stored);
  }
}
