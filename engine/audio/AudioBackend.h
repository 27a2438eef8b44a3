#pragma once
// The device side of the audio library. The library decides what plays and for how long
// (it advances every voice by the time it is given), so "is it playing?" reads the same on
// every back end; a back end only makes the voices audible. Voices are numbered
// 0 .. AudioBackend::kVoiceCount - 1 by the library.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace eng {

// What a voice sounds like right now: gain after master, category and own volume.
struct VoiceSettings {
  float gain = 1.0f;   // 0 .. 1
  float pitch = 1.0f;  // playback rate, > 0
  bool loop = false;
};

class AudioBackend {
 public:
  static constexpr int kVoiceCount = 32;

  virtual ~AudioBackend() = default;

  // A short name for the log ("null", "OpenAL").
  virtual std::string_view Name() const = 0;
  // Whether it plays the samples it is given; a back end that does not is never given a
  // clip made on demand (AudioClipRecipe), which is then never made.
  virtual bool PlaysSamples() const { return true; }

  // A clip is handed over in parts, so that no frame spends long on a long one: BeginClip,
  // then WriteClip with runs of its samples that follow each other from the first to the
  // last (the back end may turn them into its own format as they come), then EndClip, which
  // returns the back end's handle for the clip (any value; the library passes it back to
  // StartVoice). One clip at a time, never while sounds play.
  virtual void BeginClip(int sampleRate, std::size_t sampleCount) = 0;
  virtual void WriteClip(const float* samples, std::size_t count) = 0;
  virtual std::uint32_t EndClip() = 0;
  // The whole clip at once.
  std::uint32_t LoadClip(const AudioClip& clip) {
    BeginClip(clip.sampleRate, clip.samples.size());
    WriteClip(clip.samples.data(), clip.samples.size());
    return EndClip();
  }

  // Starts `voice` from the beginning of the clip. The voice is idle when this is called.
  virtual void StartVoice(int voice, std::uint32_t clip, const VoiceSettings& settings) = 0;
  // New gain or pitch for a playing voice.
  virtual void UpdateVoice(int voice, const VoiceSettings& settings) = 0;
  // Silences `voice`; it may already have ended on the device.
  virtual void StopVoice(int voice) = 0;
};

}  // namespace eng
