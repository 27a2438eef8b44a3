#pragma once
// A back end for the audio tests that remembers what the library asked of each voice, so
// that tests can check what would reach a device.

#include <array>
#include <cmath>
#include <cstddef>

#include "engine/audio/AudioBackend.h"

namespace test {

class AudioRecordingBackend final : public eng::AudioBackend {
 public:
  struct VoiceState {
    bool playing = false;
    std::uint32_t clip = 0;
    eng::VoiceSettings settings;
    int starts = 0;
  };

  // The library owns its back end; tests keep this pointer to read it.
  std::string_view Name() const override { return "recording"; }
  std::uint32_t LoadClip(const eng::AudioClip&) override { return ++clipsLoaded; }
  void StartVoice(int voice, std::uint32_t clip, const eng::VoiceSettings& settings) override {
    VoiceState& state = voices[voice];
    state.playing = true;
    state.clip = clip;
    state.settings = settings;
    ++state.starts;
  }
  void UpdateVoice(int voice, const eng::VoiceSettings& settings) override {
    voices[voice].settings = settings;
  }
  void StopVoice(int voice) override { voices[voice].playing = false; }

  int PlayingCount() const {
    int count = 0;
    for (const VoiceState& v : voices) count += v.playing ? 1 : 0;
    return count;
  }
  // The one playing voice (tests that play one thing); nullptr if not exactly one.
  const VoiceState* OnlyPlaying() const {
    const VoiceState* found = nullptr;
    for (const VoiceState& v : voices) {
      if (!v.playing) continue;
      if (found != nullptr) return nullptr;
      found = &v;
    }
    return found;
  }

  std::array<VoiceState, kVoiceCount> voices{};
  std::uint32_t clipsLoaded = 0;
};

// A clip of `seconds` at 1 kHz: the tests only need its length.
inline eng::AudioClip ClipOf(double seconds) {
  eng::AudioClip clip;
  clip.sampleRate = 1000;
  clip.samples.assign(static_cast<std::size_t>(std::lround(seconds * 1000)), 0.25f);
  return clip;
}

}  // namespace test
