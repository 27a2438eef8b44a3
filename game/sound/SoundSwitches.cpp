/*
 * Reads and writes switches in the current preferences and turns them into category volumes;
 * storing and applying are separate, so a caller changing a switch does both.
 */
#include "game/sound/SoundSwitches.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/prefs/Preferences.h"

int SoundSwitches::Stored(std::string_view key) {
  return eng::Preferences::Current().GetInt(key, On);
}

void SoundSwitches::Store(std::string_view key, int value) {
  eng::Preferences::Current().SetInt(key, value);
}

void SoundSwitches::Apply(eng::AudioLibrary& library, std::string_view category, bool on) {
  library.SetCategoryVolume(category, on ? 1.0f : 0.0f);
}
