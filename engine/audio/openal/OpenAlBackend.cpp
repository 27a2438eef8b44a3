/*
 * Makes the library's voices audible through OpenAL, with one source per voice and one buffer per
 * clip. OpenAudioBackend tries to open a device and falls back to the null back end, so its caller
 * always gets a working object. Clips are gathered as 16-bit samples in pcm_ between BeginClip and
 * EndClip, which copies them into a buffer whose name is the clip's handle, 0 meaning silent.
 * Sources and buffers live until the destructor.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace eng {

// Fills the object step by step; on an early return its destructor releases just what was acquired
// so far, and whyNot says what failed.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const char* deviceName, std::string& whyNot) {
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
  backend->device_ = alcOpenDevice(deviceName);
  if (backend->device_ == nullptr) {
    whyNot = deviceName ? "the device '" + std::string(deviceName) + "' did not open"
                        : "no sound device opened";
    return nullptr;
  }
  backend->context_ = alcCreateContext(backend->device_, nullptr);
  if (backend->context_ == nullptr || alcMakeContextCurrent(backend->context_) != ALC_TRUE) {
    whyNot = "the sound device gave no context";
    return nullptr;  // the destructor closes the device
  }
  const ALCchar* name = alcGetString(backend->device_, ALC_DEVICE_SPECIFIER);
  backend->deviceName_ = name ? name : "?";

  // Every voice gets its source now, so that playing never has to make one.
  for (ALuint& source : backend->sources_) {
    // Clears any earlier error, so the check below speaks for this source alone.
    alGetError();
    alGenSources(1, &source);
    // A device may have fewer sources than there are voices; the ones it gave are kept, and a
    // single one is enough to go on.
    if (alGetError() != AL_NO_ERROR) break;
    ++backend->sourceCount_;
  }
  if (backend->sourceCount_ == 0) {
    whyNot = "the sound device gave no sources";
    return nullptr;
  }
  return backend;
}

// The order matters: OpenAL will not delete a buffer that a source still uses, the deletions need
// the current context, and a context must be gone before its device closes.
OpenAlBackend::~OpenAlBackend() {
  if (sourceCount_ > 0) {
    for (int i = 0; i < sourceCount_; ++i) alSourceStop(sources_[i]);
    alDeleteSources(sourceCount_, sources_.data());
  }
  if (!buffers_.empty()) {
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  }
  if (context_ != nullptr) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_ != nullptr) alcCloseDevice(device_);
}

// Clamping comes first because a sample such as 1.2 would scale to about 39320, beyond 16 bits. 1
// gives 32767, -1 gives -32767 and 0.5 gives 16384.
std::int16_t Pcm16(float sample) {
  return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

void OpenAlBackend::BeginClip(int sampleRate, std::size_t sampleCount) {
  // The room stays from one clip to the next: its pages are touched once, by the first.
  pcm_.clear();
  // Reserving the whole clip now lets the WriteClip runs append without moving what is already
  // there.
  pcm_.reserve(sampleCount);
  pcmRate_ = sampleRate;
}

void OpenAlBackend::WriteClip(const float* samples, std::size_t count) {
  // 16-bit samples: every OpenAL, the browser's included, takes them.
  std::transform(samples, samples + count, std::back_inserter(pcm_), Pcm16);
}

// A failure costs only this clip's sound: the library still times its voices as usual, and
// StartVoice skips handle 0.
std::uint32_t OpenAlBackend::EndClip() {
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("audio: OpenAL gave no buffer for a clip; it will be silent");
    return 0;
  }
  alBufferData(buffer, AL_FORMAT_MONO16, pcm_.data(),
               static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)), pcmRate_);
  // alBufferData has copied the samples, so they can go; the vector keeps its capacity for the
  // next clip.
  pcm_.clear();
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning("audio: OpenAL refused a clip's samples; it will be silent");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.push_back(buffer);
  return buffer;
}

void OpenAlBackend::StartVoice(int voice, std::uint32_t clip, const VoiceSettings& settings) {
  if (!HasSource(voice) || clip == 0) return;
  const ALuint source = sources_[voice];
  // OpenAL refuses a new buffer on a source that is playing or paused.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(clip));
  // Set before playing, so the sound does not begin with the gain or pitch of the voice's last
  // one.
  UpdateVoice(voice, settings);
  alSourcePlay(source);
}

void OpenAlBackend::UpdateVoice(int voice, const VoiceSettings& settings) {
  if (!HasSource(voice)) return;
  const ALuint source = sources_[voice];
  alSourcef(source, AL_GAIN, settings.gain);
  alSourcef(source, AL_PITCH, settings.pitch);
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::StopVoice(int voice) {
  if (!HasSource(voice)) return;
  alSourceStop(sources_[voice]);
}

// Asks the device itself, whose answer can differ from the library's clock, for instance for a
// silent clip.
bool OpenAlBackend::DeviceIsPlaying(int voice) const {
  if (!HasSource(voice)) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

namespace {

// On Linux, a machine with neither a sound card nor a sound server to talk to has no device
// to open; asking OpenAL anyway makes the sound libraries print their own errors.
bool NoSoundDeviceHere() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Passing an error code makes exists() return false for a path it cannot look at, where the
  // plain form would throw.
  std::error_code ignored;
  if (std::filesystem::exists("/dev/snd", ignored)) return false;
  // Being set is enough, as the server it names may be on another machine.
  if (std::getenv("PULSE_SERVER")) return false;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    const std::filesystem::path dir(runtime);
    // Either server's socket in the user's runtime directory counts as a way to play sound.
    if (std::filesystem::exists(dir / "pulse" / "native", ignored) ||
        std::filesystem::exists(dir / "pipewire-0", ignored)) {
      return false;
    }
  }
  return true;
#else
  return false;
#endif
}

}  // namespace

std::unique_ptr<AudioBackend> OpenAudioBackend(const char* deviceName) {
  // A device asked for by name is always tried; only the default one is skipped on a machine
  // without sound.
  if (!deviceName && NoSoundDeviceHere()) {
    Log::Info(
        "audio: no sound card or sound server on this machine; the game runs on without sound");
    return std::make_unique<NullAudioBackend>();
  }
  std::string whyNot;
  if (auto backend = OpenAlBackend::Open(deviceName, whyNot)) {
    Log::Info("audio: playing through OpenAL on '" + backend->DeviceName() + "'");
    return backend;
  }
  Log::Info("audio: " + whyNot + "; the game runs on without sound");
  return std::make_unique<NullAudioBackend>();
}

}  // namespace eng
