// The audio library in steady play allocates nothing: a ride's frames play cues that are
// loaded already, ask whether they play, move the engine's pitch and advance the clock.
// And how long the sound bank takes to synthesise, whole and a slice at a time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "bench/AllocationCounter.h"
#include "content/sound/SoundBank.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"

namespace {

void BM_AudioFrameOfARide(benchmark::State& state) {
  eng::AudioLibrary library;
  content::SoundBank::LoadInto(library);
  eng::AudioSource engine(library);
  engine.SetItem(content::SoundBank::kEngineLoop);
  engine.Play();
  library.Play("music_moto_gameplay");
  library.Play("gp_bgm");
  float pitch = 1.0f;
  int frame = 0;

  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    library.Play("gp_point");  // points: plays even if playing already
    if (!library.IsPlaying("gp_turbo")) library.Play("gp_turbo");
    if (frame % 30 == 0) library.Play("gp_maxcombo");
    if (frame % 200 == 0) library.Stop("gp_brake");
    library.SetCategoryVolume("SFX", frame % 2 == 0 ? 1.0f : 0.9f);
    pitch = pitch >= 2.0f ? 1.0f : pitch + 0.01f;
    engine.SetPitch(pitch);
    library.Update(1.0 / 60.0);
    benchmark::DoNotOptimize(library.PlayingVoiceCount());
    ++frame;
  }
  bench::ReportAllocations(state, before);
}
BENCHMARK(BM_AudioFrameOfARide);

void BM_SoundBankSynthesis(benchmark::State& state) {
  for (auto _ : state) {
    auto bank = content::SoundBank::Synthesize();
    benchmark::DoNotOptimize(bank.data());
  }
}
BENCHMARK(BM_SoundBankSynthesis)->Unit(benchmark::kMillisecond);

// The processor time of this thread: a slice is far shorter than the machine's preemptions.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The bank made as a device gets it, a slice at a time: how many slices, and the longest.
void BM_SoundBankSliced(benchmark::State& state) {
  const std::size_t items = content::SoundBank::Announce().size();
  double longest = 0.0;
  std::size_t slices = 0;
  for (auto _ : state) {
    slices = 0;
    for (std::size_t i = 0; i < items; ++i) {
      const std::unique_ptr<content::synth::Job> job = content::SoundBank::JobFor(i);
      for (bool done = false; !done; ++slices) {
        const double start = ThreadSeconds();
        done = job->Slice(content::SoundBank::kSliceWork);
        longest = std::max(longest, ThreadSeconds() - start);
      }
      benchmark::DoNotOptimize(job->TakeResult().data());
    }
  }
  state.counters["slices"] = static_cast<double>(slices);
  state.counters["longest_slice_ms"] = longest * 1e3;
}
BENCHMARK(BM_SoundBankSliced)->Unit(benchmark::kMillisecond);

// The longest slice of the three long loops alone (the effects are made whole).
void BM_SoundLoopLongestSlice(benchmark::State& state) {
  const auto item = static_cast<std::size_t>(state.range(0));
  double longest = 0.0;
  for (auto _ : state) {
    const std::unique_ptr<content::synth::Job> job = content::SoundBank::JobFor(item);
    for (bool done = false; !done;) {
      const double start = ThreadSeconds();
      done = job->Slice(content::SoundBank::kSliceWork);
      longest = std::max(longest, ThreadSeconds() - start);
    }
    benchmark::DoNotOptimize(job->TakeResult().data());
  }
  state.SetLabel(content::SoundBank::Announce()[item].id);
  state.counters["longest_slice_ms"] = longest * 1e3;
}
BENCHMARK(BM_SoundLoopLongestSlice)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
