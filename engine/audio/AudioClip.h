#pragma once
// A clip: mono PCM samples in [-1, 1] at a sample rate. The audio library keeps the clips it
// is given for the program's life; items and sources refer to them by AudioClipId.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

struct AudioClip {
  std::vector<float> samples;
  int sampleRate = 44100;

  // Length in seconds at pitch 1 (0 for an empty clip or a bad rate).
  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

// A clip made when it is needed (the sound bank's synthesis): its length is known at once,
// its samples are made only on a back end that plays them, on first play or a slice at a
// time ahead of it (AudioLibrary::Update). Each call of `makeSlice` does a bounded part of
// the work and returns true once it has put the whole clip, exactly `sampleCount` samples,
// into `samples`.
struct AudioClipRecipe {
  int sampleRate = 44100;
  std::size_t sampleCount = 0;
  std::function<bool(std::vector<float>& samples)> makeSlice;
};

// A clip held by an audio library; the default value refers to none.
struct AudioClipId {
  int index = -1;

  bool IsValid() const { return index >= 0; }
  friend bool operator==(AudioClipId a, AudioClipId b) { return a.index == b.index; }
};

}  // namespace eng
