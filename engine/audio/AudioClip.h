#pragma once
// A clip: mono PCM samples in [-1, 1] at a sample rate. The audio library keeps the clips it
// is given for the program's life; items and sources refer to them by AudioClipId.

#include <cstdint>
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

// A clip held by an audio library; the default value refers to none.
struct AudioClipId {
  int index = -1;

  bool IsValid() const { return index >= 0; }
  friend bool operator==(AudioClipId a, AudioClipId b) { return a.index == b.index; }
};

}  // namespace eng
