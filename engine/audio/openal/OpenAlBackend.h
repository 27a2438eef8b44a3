#pragma once
// The back end that makes the voices audible through OpenAL (the desktop's sound device,
// or Web Audio in the browser). Only the program links it; the game never sees it.

#include <AL/alc.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class OpenAlBackend final : public AudioBackend {
 public:
  // Opens the named device (the system's default for nullptr) and makes it current.
  // Returns nullptr, with the reason in `whyNot`, when that fails.
  static std::unique_ptr<OpenAlBackend> Open(const char* deviceName, std::string& whyNot);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  std::string_view Name() const override { return "OpenAL"; }
  // The device's own name, for the log.
  const std::string& DeviceName() const { return deviceName_; }
  // How many voices the device gave us (up to kVoiceCount); voices beyond it stay silent.
  int SourceCount() const { return sourceCount_; }

  // A clip's samples turn into 16 bits as they are written, and OpenAL takes the whole clip
  // at its end, in one buffer (so that a looping voice loops it as one).
  void BeginClip(int sampleRate, std::size_t sampleCount) override;
  void WriteClip(const float* samples, std::size_t count) override;
  std::uint32_t EndClip() override;
  void StartVoice(int voice, std::uint32_t clip, const VoiceSettings& settings) override;
  void UpdateVoice(int voice, const VoiceSettings& settings) override;
  void StopVoice(int voice) override;

  // Whether the device is playing `voice` (tests).
  bool DeviceIsPlaying(int voice) const;
  // The OpenAL source of `voice` (tests; 0 for none).
  unsigned int SourceOf(int voice) const { return HasSource(voice) ? sources_[voice] : 0; }

 private:
  OpenAlBackend() = default;
  bool HasSource(int voice) const { return voice >= 0 && voice < sourceCount_; }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::string deviceName_;
  std::array<unsigned int, kVoiceCount> sources_{};
  int sourceCount_ = 0;
  std::vector<unsigned int> buffers_;
  std::vector<std::int16_t> pcm_;  // the clip being handed over
  int pcmRate_ = 0;
};

// A sample as the device gets it: [-1, 1] to 16 bits, rounded to the nearest, clamped.
std::int16_t Pcm16(float sample);

// The back end a program starts with: OpenAL when a device opens, else the null back end
// and one info line saying so. Never fails.
std::unique_ptr<AudioBackend> OpenAudioBackend(const char* deviceName = nullptr);

}  // namespace eng
