#pragma once
// The back end without a device (headless runs, or no sound card): it makes no sound, and
// since the library keeps the time of every voice, the game sees the same playing state as
// with a device.

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend final : public AudioBackend {
 public:
  std::string_view Name() const override { return "null"; }
  bool PlaysSamples() const override { return false; }
  void BeginClip(int, std::size_t) override {}
  void WriteClip(const float*, std::size_t) override {}
  std::uint32_t EndClip() override { return 0; }
  void StartVoice(int, std::uint32_t, const VoiceSettings&) override {}
  void UpdateVoice(int, const VoiceSettings&) override {}
  void StopVoice(int) override {}
};

}  // namespace eng
