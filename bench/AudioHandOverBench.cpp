// How long the sound device takes to be handed the longest clip (the menu's music): whole, as
// one frame once did it, and in the parts the audio library now spreads over frames (runs of
// kHandOverSamples, then the device taking the whole). OpenAL's output-less driver, so that it
// runs on machines without sound.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "content/sound/MusicLoops.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/openal/OpenAlBackend.h"

namespace {

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Range 0: the whole clip at once; 1: a run at a time, then the end.
void BM_MusicHandOverToOpenAl(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  eng::AudioClip clip;
  clip.sampleRate = content::SoundBank::kSampleRate;
  clip.samples.resize(static_cast<std::size_t>(content::music::kMenuLoopSeconds * clip.sampleRate));
  for (std::size_t i = 0; i < clip.samples.size(); ++i) {
    clip.samples[i] = static_cast<float>(i % 2001) / 1000.0f - 1.0f;
  }
  const bool inParts = state.range(0) == 1;
  double longest = 0.0, longestEnd = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string whyNot;
    // A fresh device each time: its room for a clip's 16 bits is new, as in a game's start.
    std::unique_ptr<eng::OpenAlBackend> device = eng::OpenAlBackend::Open(nullptr, whyNot);
    if (!device) {
      state.SkipWithError(("no OpenAL device: " + whyNot).c_str());
      return;
    }
    state.ResumeTiming();
    if (!inParts) {
      const double start = ThreadSeconds();
      benchmark::DoNotOptimize(device->LoadClip(clip));
      longest = std::max(longest, ThreadSeconds() - start);
      continue;
    }
    device->BeginClip(clip.sampleRate, clip.samples.size());
    constexpr std::size_t kRun = eng::AudioLibrary::kHandOverSamples;
    for (std::size_t at = 0; at < clip.samples.size(); at += kRun) {
      const double start = ThreadSeconds();
      device->WriteClip(clip.samples.data() + at, std::min(kRun, clip.samples.size() - at));
      longest = std::max(longest, ThreadSeconds() - start);
    }
    const double start = ThreadSeconds();
    benchmark::DoNotOptimize(device->EndClip());
    longestEnd = std::max(longestEnd, ThreadSeconds() - start);
  }
  state.SetLabel(inParts ? "in runs, then the end" : "whole");
  state.counters["longest_part_ms"] = std::max(longest, longestEnd) * 1e3;
  if (inParts) {
    state.counters["longest_run_ms"] = longest * 1e3;
    state.counters["end_ms"] = longestEnd * 1e3;
  }
}
BENCHMARK(BM_MusicHandOverToOpenAl)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
