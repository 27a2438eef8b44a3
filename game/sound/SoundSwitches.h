#pragma once
// The two sound switches, music and effects, as the preference store keeps them, and how a
// switch reaches the audio library: a category that is off plays at volume 0, one that is on
// at volume 1.

#include <string_view>

namespace eng {
class AudioLibrary;
}

class SoundSwitches {
 public:
  // Preference keys, and the library category each one switches.
  static constexpr std::string_view MusicVolume = "MusicVolume";
  static constexpr std::string_view EffectsVolume = "EffectsVolume";
  static constexpr std::string_view Music = "Music";
  static constexpr std::string_view SFX = "SFX";

  // Stored values. Anything but 0 counts as off where the game tests for "not 0".
  static constexpr int On = 0;
  static constexpr int Off = 1;

  // The stored value under `key`; a missing key reads as On.
  static int Stored(std::string_view key);
  static void Store(std::string_view key, int value);
  // Sets the category's volume to 1 when `on`, else to 0.
  static void Apply(eng::AudioLibrary& library, std::string_view category, bool on);
};
