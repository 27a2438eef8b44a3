#pragma once
// A sound that belongs to one object, like the bike's engine: one clip (an item's or a
// bare one) with its own volume, pitch and loop flag, played, changed while playing, and
// stopped. Plain C++: scene components hold one. Its library must outlive it.

#include <string_view>

#include "engine/audio/AudioLibrary.h"

namespace eng {

class AudioSource {
 public:
  static constexpr float kMinPitch = 1.0f / 16.0f;
  static constexpr float kMaxPitch = 8.0f;

  explicit AudioSource(AudioLibrary& library);
  ~AudioSource();  // stops its sound
  AudioSource(AudioSource&& other) noexcept;
  AudioSource& operator=(AudioSource&& other) noexcept;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Uses an item's clip and category, and takes its volume and loop flag (both can be
  // changed afterwards). An unknown id is a warning and leaves the source as it was.
  // A change of clip or category stops what was playing.
  bool SetItem(std::string_view id);
  // Uses a bare clip in a category of the library ("SFX" when it has no such category).
  void SetClip(AudioClipId clip, std::string_view category = kSfxCategory);

  // 0 .. 1, times the category and master volumes. Takes effect at once.
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  // Playback rate (2 is an octave up, and twice as fast), kept within kMinPitch .. kMaxPitch.
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }

  // Plays the clip from its start (again from the start if it is playing). Nothing
  // happens without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;

 private:
  void Use(AudioClipId clip, int category);
  void Apply();

  AudioLibrary* library_;
  AudioClipId clip_;
  int category_ = -1;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  AudioLibrary::VoiceHandle voice_;
};

}  // namespace eng
