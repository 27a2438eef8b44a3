#pragma once
// A real engine whose audio library (on the null back end) holds a short test item for every
// id the game's sound components use, a fresh preference store, and a record of every item
// the library starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/run/GameManager.h"
#include "game/sound/AudioSFX.h"

namespace soundtest {

// One second of silence at 1 kHz: long enough to be playing during a test, short enough to
// run out with one Update(1.0).
inline eng::AudioClip TestClip() {
  eng::AudioClip clip;
  clip.sampleRate = 1000;
  clip.samples.assign(1000, 0.0f);
  return clip;
}

inline const std::vector<std::string>& MusicIds() {
  static const std::vector<std::string> ids = {"music_moto_menu", "music_moto_gameplay"};
  return ids;
}

inline const std::vector<std::string>& EffectIds() {
  static const std::vector<std::string> ids = {
      "gp_bgm",      "gp_brake",    "gp_point", "ui_buy",    "gp_car",   "gp_maxcombo",
      "gp_turbo",    "gp_loose",    "ui_click", "ui_select", "gp_crash", "ui_pop1",
      "next_button", "over_button", "button_a", "button_b"};
  return ids;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Preferences::SetCurrent(&store);
    GameManager::gamecontroller = GameController::pause;
    AudioSFX::instance.Reset();
    const eng::AudioClipId clip = Audio().AddClip(TestClip());
    for (const std::string& id : MusicIds()) {
      ASSERT_TRUE(Audio().AddItem({id, "Music", clip, 1.0f, false}));
    }
    for (const std::string& id : EffectIds()) {
      ASSERT_TRUE(Audio().AddItem({id, "SFX", clip, 1.0f, false}));
    }
    Audio().SetPlayListener([this](std::string_view id) { started.emplace_back(id); });
  }

  void TearDown() override {
    Audio().SetPlayListener(nullptr);
    AudioSFX::instance.Reset();
    GameManager::gamecontroller = GameController::pause;
    eng::Preferences::SetCurrent(nullptr);
  }

  eng::AudioLibrary& Audio() { return engine.Audio(); }

  // How many times the library started `id` since the test began (or the last Clear).
  int Starts(std::string_view id) const {
    return static_cast<int>(std::count(started.begin(), started.end(), id));
  }

  // A fresh object holding one component of type T, alive at once.
  template <class T>
  T& Make(const std::string& name = "sound") {
    return engine.CreateObject(name).AddComponent<T>();
  }

  eng::Engine engine;
  eng::Preferences store;
  std::vector<std::string> started;
};

}  // namespace soundtest
