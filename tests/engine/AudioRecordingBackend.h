#pragma once
// A back end for the audio tests that remembers what the library asked of each voice, so
// that tests can check what would reach a device.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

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
  // Keeps every clip's samples as they come, and counts the runs they come in.
  void BeginClip(int, std::size_t sampleCount) override {
    clips.emplace_back();
    clips.back().reserve(sampleCount);
  }
  void WriteClip(const float* samples, std::size_t count) override {
    clips.back().insert(clips.back().end(), samples, samples + count);
    ++runsWritten;
    longestRun = std::max(longestRun, count);
  }
  std::uint32_t EndClip() override { return ++clipsLoaded; }
  // The samples of the clip a handle stands for.
  const std::vector<float>& ClipSamples(std::uint32_t clip) const { return clips.at(clip - 1); }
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
  std::uint32_t clipsLoaded = 0;  // clips ended, so also the last handle given
  std::vector<std::vector<float>> clips;
  std::size_t runsWritten = 0;
  std::size_t longestRun = 0;
};

// A clip of `seconds` at 1 kHz: the tests only need its length.
inline eng::AudioClip ClipOf(double seconds) {
  eng::AudioClip clip;
  clip.sampleRate = 1000;
  clip.samples.assign(static_cast<std::size_t>(std::lround(seconds * 1000)), 0.25f);
  return clip;
}

}  // namespace test
