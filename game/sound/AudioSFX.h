#pragma once
// The game's sound cues: one scene component whose operations play or stop the audio items
// of the ride, the garage and the menus. Other components reach it through
// AudioSFX::instance; scene buttons and animation events call the cues by name.
//
// "If idle" below means: only when the item is not playing at the moment.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class AudioLibrary;
}

class AudioSFX : public eng::Component {
 public:
  // The cue component in use. Reads as none once that component has been destroyed (a
  // scene reload), until the next one is created.
  static inline eng::Ref<AudioSFX> instance;
  static AudioSFX* Instance() { return instance.Get(); }

  AudioSFX();

  // Registers this component as the instance unless a live one is registered already.
  void OnCreated() override;

  void PlayMainMusic();         // "music_moto_menu", if idle
  void StopMainMusic();         // "music_moto_menu", if playing
  void PlayGameplayMusic();     // "music_moto_gameplay", if idle
  void StopPlayMusic();         // "music_moto_gameplay", if playing
  void Playcityfx();            // "gp_bgm", if idle
  void StopCity();              // "gp_bgm", if playing
  void PlayBreak();             // "gp_brake", if idle and the ride is running
  void PlayCoins();             // "gp_point", even if playing
  void PlayBuy();               // "ui_buy", if idle
  void Playcarfx();             // "gp_car", if idle
  void PlayDoneFX();            // the empty id, if idle: the library plays nothing
  void PlayComboFX();           // "gp_maxcombo", even if playing
  void PlayMaxComboFX();        // "gp_maxcombo", if idle
  void PlayMaxSpeed();          // "gp_turbo", even if playing
  void PlayLoseFX();            // "gp_loose", if idle
  void PlayClickButton();       // "ui_click", if idle
  void PlayClickButton2();      // "ui_select", if idle
  void PlaySelectButton();      // "ui_select", if idle
  void PlayCrashFX();           // "gp_crash", if idle, after stopping all music
  void PlayOpenClosePopupFX();  // "ui_pop1", if idle

 private:
  eng::AudioLibrary& Library() const;
  void PlayIfIdle(std::string_view id);
  void PlayAlways(std::string_view id);
  void StopIfPlaying(std::string_view id);
};
