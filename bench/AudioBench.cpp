// The audio library in steady play allocates nothing: a ride's frames play cues that are
// loaded already, ask whether they play, move the engine's pitch and advance the clock.
// And how long the sound bank takes to synthesise at start-up.

#include <benchmark/benchmark.h>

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

}  // namespace
