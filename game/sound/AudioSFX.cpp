/*
 * Turns named cues into requests to the engine's audio library, so callers need not know item ids.
 * Except for the crash cue, which also silences music, the cues go through three small helpers
 * that differ in whether they first ask the library if the item is playing. The constructor gives
 * the cues the names that scene data calls them by. Playback state stays in the library, which is
 * fetched again at each call; the brake cue also reads the game state.
 */
#include "game/sound/AudioSFX.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "game/run/GameManager.h"

// The string is what a scene call is matched against, so a method can be renamed freely as long as
// its string stays the same.
AudioSFX::AudioSFX() {
  RegisterMethod("PlayMainMusic", &AudioSFX::PlayMainMusic);
  RegisterMethod("StopMainMusic", &AudioSFX::StopMainMusic);
  RegisterMethod("PlayGameplayMusic", &AudioSFX::PlayGameplayMusic);
  RegisterMethod("StopPlayMusic", &AudioSFX::StopPlayMusic);
  RegisterMethod("Playcityfx", &AudioSFX::Playcityfx);
  RegisterMethod("StopCity", &AudioSFX::StopCity);
  RegisterMethod("PlayBreak", &AudioSFX::PlayBreak);
  RegisterMethod("PlayCoins", &AudioSFX::PlayCoins);
  RegisterMethod("PlayBuy", &AudioSFX::PlayBuy);
  RegisterMethod("Playcarfx", &AudioSFX::Playcarfx);
  RegisterMethod("PlayDoneFX", &AudioSFX::PlayDoneFX);
  RegisterMethod("PlayComboFX", &AudioSFX::PlayComboFX);
  RegisterMethod("PlayMaxComboFX", &AudioSFX::PlayMaxComboFX);
  RegisterMethod("PlayMaxSpeed", &AudioSFX::PlayMaxSpeed);
  RegisterMethod("PlayLoseFX", &AudioSFX::PlayLoseFX);
  RegisterMethod("PlayClickButton", &AudioSFX::PlayClickButton);
  RegisterMethod("PlayClickButton2", &AudioSFX::PlayClickButton2);
  RegisterMethod("PlaySelectButton", &AudioSFX::PlaySelectButton);
  RegisterMethod("PlayCrashFX", &AudioSFX::PlayCrashFX);
  RegisterMethod("PlayOpenClosePopupFX", &AudioSFX::PlayOpenClosePopupFX);
}

void AudioSFX::OnCreated() {
  if (!instance) instance = this;
}

eng::AudioLibrary& AudioSFX::Library() const { return GetEngine().Audio(); }

// Keeps a cue that is called again while its item still sounds from starting it a second time.
void AudioSFX::PlayIfIdle(std::string_view id) {
  eng::AudioLibrary& library = Library();
  if (!library.IsPlaying(id)) library.Play(id);
}

void AudioSFX::PlayAlways(std::string_view id) { Library().Play(id); }

void AudioSFX::StopIfPlaying(std::string_view id) {
  eng::AudioLibrary& library = Library();
  if (library.IsPlaying(id)) library.Stop(id);
}

// Sends no stop for the gameplay track; StopPlayMusic is the separate call for that.
void AudioSFX::PlayMainMusic() { PlayIfIdle("music_moto_menu"); }
void AudioSFX::StopMainMusic() { StopIfPlaying("music_moto_menu"); }
void AudioSFX::PlayGameplayMusic() { PlayIfIdle("music_moto_gameplay"); }
void AudioSFX::StopPlayMusic() { StopIfPlaying("music_moto_gameplay"); }
void AudioSFX::Playcityfx() { PlayIfIdle("gp_bgm"); }
void AudioSFX::StopCity() { StopIfPlaying("gp_bgm"); }

void AudioSFX::PlayBreak() {
  // A brake call in another game state is dropped, not kept for later.
  if (GameManager::gamecontroller == GameController::play) PlayIfIdle("gp_brake");
}

void AudioSFX::PlayCoins() { PlayAlways("gp_point"); }
void AudioSFX::PlayBuy() { PlayIfIdle("ui_buy"); }
void AudioSFX::Playcarfx() { PlayIfIdle("gp_car"); }
// No item has the empty id: the library answers with a debug line and plays nothing.
void AudioSFX::PlayDoneFX() { PlayIfIdle(""); }
// Shares its item with PlayMaxComboFX, so a PlayMaxComboFX call made while this one still sounds
// does nothing.
void AudioSFX::PlayComboFX() { PlayAlways("gp_maxcombo"); }
void AudioSFX::PlayMaxComboFX() { PlayIfIdle("gp_maxcombo"); }
void AudioSFX::PlayMaxSpeed() { PlayAlways("gp_turbo"); }
void AudioSFX::PlayLoseFX() { PlayIfIdle("gp_loose"); }
void AudioSFX::PlayClickButton() { PlayIfIdle("ui_click"); }
void AudioSFX::PlayClickButton2() { PlayIfIdle("ui_select"); }
void AudioSFX::PlaySelectButton() { PlayIfIdle("ui_select"); }

void AudioSFX::PlayCrashFX() {
  eng::AudioLibrary& library = Library();
  // Checked before the music is stopped, so a repeated crash call leaves alone any music started
  // since the first.
  if (library.IsPlaying("gp_crash")) return;
  // Stopping comes first so that it cannot reach the crash sound started on the next line.
  library.StopAllMusic();
  library.Play("gp_crash");
}

void AudioSFX::PlayOpenClosePopupFX() { PlayIfIdle("ui_pop1"); }
