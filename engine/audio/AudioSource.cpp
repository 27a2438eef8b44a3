/*
 * Holds one object's sound settings and a handle to the library voice that plays them. Setters
 * store the value and pass it on through Apply if the voice is still this source's own; Play
 * copies all settings into a fresh voice. The library may end or reuse the voice at any time, so
 * each use of the handle is checked there first.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

AudioSource::AudioSource(AudioLibrary& library)
    : library_(&library), category_(library.FindCategory(kSfxCategory)) {}

AudioSource::~AudioSource() { Stop(); }

// The sound goes on under the new owner: emptying the other's handle keeps its destructor from
// stopping it.
AudioSource::AudioSource(AudioSource&& other) noexcept
    : library_(other.library_),
      clip_(other.clip_),
      category_(other.category_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      voice_(std::exchange(other.voice_, {})) {}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    // Must come before library_ is replaced, since the handle belongs to the old library.
    Stop();
    library_ = other.library_;
    clip_ = other.clip_;
    category_ = other.category_;
    volume_ = other.volume_;
    pitch_ = other.pitch_;
    loop_ = other.loop_;
    voice_ = std::exchange(other.voice_, {});
  }
  return *this;
}

bool AudioSource::SetItem(std::string_view id) {
  const int index = library_->FindItemIndex(id);
  if (index < 0) {
    Log::Warning("audio: a source was given the unknown item '" + std::string(id) + "'");
    return false;
  }
  const AudioItem& item = library_->items_[index];
  // Goes first, so that Apply below reaches a voice only if clip and category stayed the same. The
  // pitch is left as it was.
  Use(item.clip, library_->itemCategory_[index]);
  volume_ = item.volume;
  loop_ = item.loop;
  Apply();
  return true;
}

void AudioSource::SetClip(AudioClipId clip, std::string_view category) {
  const int index = library_->FindCategory(category);
  Use(clip, index >= 0 ? index : library_->FindCategory(kSfxCategory));
}

void AudioSource::Use(AudioClipId clip, int category) {
  // A voice's clip and category are fixed when it starts, so a change of either has to end it.
  if (!(clip == clip_) || category != category_) Stop();
  clip_ = clip;
  category_ = category;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Apply();
}

void AudioSource::SetPitch(float pitch) {
  // Also maps NaN to the lowest pitch: a device refuses a rate that is not positive.
  pitch_ = pitch >= kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
  Apply();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Apply();
}

void AudioSource::Play() {
  // Drops the old voice, as otherwise it would play on with no handle left to stop it.
  Stop();
  if (!clip_.IsValid()) return;
  AudioLibrary::VoiceStart start;
  start.clip = clip_.index;
  start.category = category_;
  start.volume = volume_;
  start.pitch = pitch_;
  start.loop = loop_;
  start.fromSource = true;
  voice_ = library_->StartVoice(start);
}

void AudioSource::Stop() {
  library_->StopHandle(voice_);
  voice_ = {};
}

bool AudioSource::IsPlaying() const { return library_->IsActive(voice_); }

void AudioSource::Apply() {
  if (library_->IsActive(voice_)) {
    library_->ChangeVoice(voice_, volume_, pitch_, loop_);
  }
}

}  // namespace eng
