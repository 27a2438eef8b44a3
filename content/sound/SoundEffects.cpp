#include "content/sound/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace content::sfx {
namespace {

using synth::AddTone;
using synth::Adsr;
using synth::Job;
using synth::kTwoPi;
using synth::MidiToHz;
using synth::Noise;
using synth::OnePole;
using synth::Pluck;
using synth::SampleCount;
using synth::Samples;
using synth::Svf;
using synth::Wavetable;

// Filter sweeps and swells move slowly: their settings change every 32 samples.
constexpr std::size_t kControlSamples = 32;
// Samples a loop's filters run before the loop starts: 0.1 s settles every filter here
// (the slowest, at 180 Hz, forgets its start within a few milliseconds).
constexpr std::size_t kSettle = 4410;

// Two one-pole low-passes in a row: a gentler, darker roll-off than one.
struct Smooth {
  void SetCutoff(double hz, int rate) {
    first.SetCutoff(hz, rate);
    second.SetCutoff(hz, rate);
  }
  float Lowpass(float x) { return second.Lowpass(first.Lowpass(x)); }
  OnePole first, second;
};

const Wavetable& Sine() {
  static const Wavetable table{1.0f};
  return table;
}
// Odd harmonics, softly: between a sine and a square.
const Wavetable& Hollow() {
  static const Wavetable table{1.0f, 0.0f, 0.3f, 0.0f, 0.1f, 0.0f, 0.04f};
  return table;
}
const Wavetable& Bright() {
  static const Wavetable table{1.0f, 0.4f, 0.15f, 0.06f};
  return table;
}
// A gentle brass-like tone: every harmonic, falling fast.
const Wavetable& Brass() {
  static const Wavetable table{1.0f, 0.55f, 0.35f, 0.22f, 0.12f, 0.06f, 0.03f};
  return table;
}
const Wavetable& Reed() {
  static const Wavetable table{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f, 0.12f, 0.09f, 0.06f, 0.04f};
  return table;
}

auto Steady(double hz) {
  return [hz](double) { return hz; };
}
// An exponential glide from `from` to `to` over `seconds`, then steady.
auto Glide(double from, double to, double seconds) {
  return [=](double t) { return t >= seconds ? to : from * std::pow(to / from, t / seconds); };
}

Samples Silence(double seconds, int rate) { return Samples(SampleCount(seconds, rate), 0.0f); }

// The last step of every one-shot: no click at either end, no offset, a set peak.
Samples Finish(Samples samples, int rate, float peak) {
  synth::FadeEdges(samples, rate, 0.001, 0.01);
  synth::ScaleToPeak(samples, peak);
  return samples;
}

// Finish, as the last steps of a job that makes a one-shot in `samples`.
void AddFinish(Job& job, Samples& samples, int rate, float peak) {
  synth::AddFadeEdges(job, samples, rate, 0.001, 0.01);
  synth::AddScaleToPeak(job, samples, peak);
  job.SetResult(samples);
}

// The work of a sample of a step that calls a power, a sine or a tangent for it.
constexpr double kFunctionWork = 20.0;

// A struck, bell-like note: a few partials, the higher ones dying sooner.
void AddBell(Samples& out, int rate, double start, double hz, float gain, double tau) {
  const struct {
    double ratio;
    float level;
    double decay;
  } partials[] = {{1.0, 1.0f, 1.0}, {2.0, 0.35f, 0.55}, {3.0, 0.15f, 0.35}, {4.16, 0.08f, 0.2}};
  for (const auto& p : partials) {
    AddTone(out, rate, start, tau * p.decay * 9.0, Sine(), gain * p.level,
            Pluck(0.002, tau * p.decay, rate), Steady(hz * p.ratio));
  }
}

// A burst of noise through a band-pass filter, decaying with `tau`, from `start` seconds on.
// Write() may write it a run of samples at a time; `start` and `hz` are asked for when the
// writing begins (from the noise, for debris).
class NoiseBurst {
 public:
  NoiseBurst(int rate, double q, float gain, double tau, Noise& noise)
      : rate_(rate),
        q_(q),
        gain_(gain),
        envelope_(0.0005, tau, rate),
        count_(SampleCount(envelope_.Seconds(), rate)),
        noise_(&noise) {}
  std::size_t Count() const { return count_; }
  void Begin(double start, double hz) {
    filter_.Set(hz, q_, rate_);
    first_ = SampleCount(start, rate_);
  }
  void Write(Samples& out, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && first_ + i < out.size(); ++i) {
      out[first_ + i] += gain_ * envelope_.Next() * filter_.Process(noise_->Next()).band;
    }
  }

 private:
  int rate_;
  double q_;
  float gain_;
  Pluck envelope_;
  std::size_t count_;
  Noise* noise_;
  Svf filter_;
  std::size_t first_ = 0;
};

void AddNoiseBurst(Samples& out, int rate, double start, double hz, double q, float gain,
                   double tau, Noise& noise) {
  NoiseBurst burst(rate, q, gain, tau, noise);
  burst.Begin(start, hz);
  burst.Write(out, 0, burst.Count());
}

}  // namespace

Samples Click(int rate) {
  Samples out = Silence(0.05, rate);
  Noise noise(0xC11C);
  AddTone(out, rate, 0.0, 0.05, Sine(), 0.6f, Pluck(0.0008, 0.006, rate), Steady(2000.0));
  AddTone(out, rate, 0.0, 0.05, Sine(), 0.3f, Pluck(0.0008, 0.012, rate), Steady(1000.0));
  AddNoiseBurst(out, rate, 0.0, 3000.0, 0.7, 0.4f, 0.003, noise);
  return Finish(out, rate, 0.55f);
}

Samples Select(int rate) {
  Samples out = Silence(0.2, rate);
  AddTone(out, rate, 0.0, 0.12, Bright(), 0.8f, Pluck(0.002, 0.04, rate), Steady(MidiToHz(88)));
  AddTone(out, rate, 0.055, 0.14, Bright(), 0.8f, Pluck(0.002, 0.05, rate), Steady(MidiToHz(95)));
  return Finish(out, rate, 0.5f);
}

Samples Next(int rate) {
  Samples out = Silence(0.14, rate);
  AddTone(out, rate, 0.0, 0.14, Sine(), 1.0f, Pluck(0.002, 0.035, rate),
          Glide(700.0, 1050.0, 0.05));
  AddTone(out, rate, 0.0, 0.14, Sine(), 0.2f, Pluck(0.002, 0.02, rate),
          Glide(1400.0, 2100.0, 0.05));
  return Finish(out, rate, 0.5f);
}

Samples Hover(int rate) {
  Samples out = Silence(0.04, rate);
  AddTone(out, rate, 0.0, 0.04, Sine(), 1.0f, Pluck(0.0015, 0.006, rate), Steady(2600.0));
  AddTone(out, rate, 0.0, 0.04, Sine(), 0.3f, Pluck(0.0015, 0.008, rate), Steady(1300.0));
  return Finish(out, rate, 0.3f);
}

Samples Pop(int rate) {
  Samples out = Silence(0.16, rate);
  Noise noise(0x909);
  AddTone(out, rate, 0.0, 0.16, Sine(), 1.0f, Pluck(0.002, 0.035, rate), Glide(320.0, 950.0, 0.07));
  AddNoiseBurst(out, rate, 0.0, 1500.0, 1.0, 0.5f, 0.004, noise);
  return Finish(out, rate, 0.55f);
}

Samples Purchase(int rate) {
  Samples out = Silence(0.9, rate);
  Noise noise(0xCA54);
  AddNoiseBurst(out, rate, 0.0, 6000.0, 0.8, 0.4f, 0.015, noise);
  AddBell(out, rate, 0.0, MidiToHz(79), 0.5f, 0.12);
  AddBell(out, rate, 0.09, MidiToHz(86), 0.45f, 0.14);
  AddBell(out, rate, 0.18, MidiToHz(91), 0.35f, 0.16);
  return Finish(out, rate, 0.65f);
}

Samples Coin(int rate) {
  Samples out = Silence(0.32, rate);
  AddTone(out, rate, 0.0, 0.07, Hollow(), 0.8f, Adsr(0.002, 0.02, 0.8f, 0.004, 0.066, rate),
          Steady(MidiToHz(83)));
  AddTone(out, rate, 0.07, 0.25, Hollow(), 0.8f, Pluck(0.001, 0.06, rate), Steady(MidiToHz(88)));
  return Finish(out, rate, 0.6f);
}

Samples Combo(int rate) {
  Samples out = Silence(0.8, rate);
  const int notes[] = {84, 88, 91, 96};
  for (int i = 0; i < 4; ++i) {
    AddTone(out, rate, 0.06 * i, 0.55, Bright(), 0.5f, Pluck(0.002, 0.08 + 0.02 * i, rate),
            Steady(MidiToHz(notes[i])));
  }
  // The top note shimmers: a slightly detuned twin beats against it.
  AddTone(out, rate, 0.18, 0.6, Sine(), 0.25f, Pluck(0.004, 0.12, rate), Steady(MidiToHz(96.12)));
  return Finish(out, rate, 0.65f);
}

Samples NewBest(int rate) {
  Samples out = Silence(1.3, rate);
  // Up the major chord and a held top note, over a bell: brighter than a combo's.
  const struct {
    int note;
    double start, hold;
  } notes[] = {{72, 0.0, 0.12}, {76, 0.11, 0.12}, {79, 0.22, 0.12}, {84, 0.33, 0.7}};
  for (const auto& n : notes) {
    AddTone(out, rate, n.start, n.hold + 0.25, Brass(), 0.55f,
            Adsr(0.01, 0.06, 0.8f, 0.2, n.hold, rate), Steady(MidiToHz(n.note)));
  }
  AddBell(out, rate, 0.33, MidiToHz(96), 0.3f, 0.5);
  return Finish(out, rate, 0.7f);
}

std::unique_ptr<Job> Turbo(int rate) {
  const double length = 1.1;
  auto job = std::make_unique<Job>();
  const std::size_t n = SampleCount(length, rate);
  Samples& out = job->AddBuffer(n);
  Smooth air;
  air.SetCutoff(6000.0, rate);
  job->Add(n, 2.0 * kFunctionWork,
           [&out, rate, length, noise = Noise(0x7B0), band = Svf(), air](std::size_t from,
                                                                         std::size_t to) mutable {
             for (std::size_t i = from; i < to; ++i) {
               const double t = static_cast<double>(i) / rate;
               if (i % kControlSamples == 0) {
                 const double hz = t < 0.6 ? 300.0 * std::pow(2500.0 / 300.0, t / 0.6)
                                           : 2500.0 * std::pow(1500.0 / 2500.0, (t - 0.6) / 0.5);
                 band.Set(hz, 1.5, rate);
               }
               const double rise = std::min(t / 0.15, 1.0);
               const double fall = std::pow(1.0 - t / length, 1.5);
               out[i] =
                   static_cast<float>(rise * fall) * air.Lowpass(band.Process(noise.Next()).band);
             }
           });
  Samples& tone = job->AddBuffer(n);
  synth::AddTone(*job, tone, rate, 0.0, length, Reed(), 0.35f, Adsr(0.1, 0.3, 0.7f, 0.4, 0.7, rate),
                 Glide(110.0, 330.0, 0.7), false, synth::kToneWork + kFunctionWork);
  OnePole soften;
  soften.SetCutoff(1500.0, rate);
  job->Add(n, 2.0, [&out, &tone, soften](std::size_t from, std::size_t to) mutable {
    for (std::size_t i = from; i < to; ++i) out[i] += soften.Lowpass(tone[i]);
  });
  AddFinish(*job, out, rate, 0.7f);
  return job;
}

std::unique_ptr<Job> Brake(int rate) {
  const double length = 0.75;
  auto job = std::make_unique<Job>();
  const std::size_t n = SampleCount(length, rate);
  Samples& out = job->AddBuffer(n);
  Svf squeal;
  squeal.Set(2200.0, 6.0, rate);
  OnePole soften;
  soften.SetCutoff(5000.0, rate);
  job->Add(n, 2.0 * kFunctionWork,
           [&out, rate, noise = Noise(0xB4A), squeal, soften,
            envelope = Adsr(0.03, 0.1, 0.8f, 0.22, 0.5, rate),
            phase = 0.0](std::size_t from, std::size_t to) mutable {
             for (std::size_t i = from; i < to; ++i) {
               const double t = static_cast<double>(i) / rate;
               const double hz = 1650.0 + 25.0 * std::sin(kTwoPi * 7.0 * t);
               phase += hz / rate;
               const float wobble = 0.8f + 0.2f * static_cast<float>(std::sin(kTwoPi * 13.0 * t));
               const float tone = 0.3f * static_cast<float>(std::sin(kTwoPi * phase));
               const float hiss = squeal.Process(noise.Next()).band;
               out[i] = soften.Lowpass(envelope.Next() * wobble * (tone + hiss));
             }
           });
  AddFinish(*job, out, rate, 0.5f);
  return job;
}

std::unique_ptr<Job> Crash(int rate) {
  const double length = 1.4;
  auto job = std::make_unique<Job>();
  const std::size_t n = SampleCount(length, rate);
  Samples& out = job->AddBuffer(n);
  Noise& noise = job->Keep<Noise>(0xC4A54);
  // The thump of the bike hitting the road.
  synth::AddTone(*job, out, rate, 0.0, 0.8, Sine(), 1.0f, Pluck(0.002, 0.18, rate),
                 Glide(110.0, 38.0, 0.15), false, synth::kToneWork + kFunctionWork);
  // The crunch: noise whose brightness dies away.
  job->Add(n, 20.0,
           [&out, &noise, rate, crunch = Smooth(), crunchLevel = Pluck(0.001, 0.25, rate)](
               std::size_t from, std::size_t to) mutable {
             for (std::size_t i = from; i < to; ++i) {
               if (i % kControlSamples == 0) {
                 const double t = static_cast<double>(i) / rate;
                 crunch.SetCutoff(5000.0 * std::pow(250.0 / 5000.0, std::min(t / 0.9, 1.0)), rate);
               }
               out[i] += 0.8f * crunchLevel.Next() * crunch.Lowpass(noise.Next());
             }
           });
  // Two metal clanks, the second a little higher and quieter.
  const struct {
    double hz;
    float level;
    double tau;
  } partials[] = {
      {523.0, 0.25f, 0.12}, {1187.0, 0.18f, 0.08}, {1741.0, 0.12f, 0.06}, {2655.0, 0.08f, 0.035}};
  for (const auto& p : partials) {
    synth::AddTone(*job, out, rate, 0.0, p.tau * 9.0, Sine(), p.level, Pluck(0.001, p.tau, rate),
                   Steady(p.hz));
    synth::AddTone(*job, out, rate, 0.22, p.tau * 9.0, Sine(), p.level * 0.6f,
                   Pluck(0.001, p.tau, rate), Steady(p.hz * 1.13));
  }
  // Debris rattling on: where and how high each piece rattles comes from the noise too.
  for (int i = 0; i < 12; ++i) {
    NoiseBurst burst(rate, 2.0, 0.0f, 0.012, noise);
    job->Add(burst.Count(), 8.0,
             [&out, &noise, burst, rate](std::size_t from, std::size_t to) mutable {
               if (from == 0) {
                 const double at = 0.1 + 0.9 * noise.Next01();
                 const float level = 0.25f * static_cast<float>(1.0 - at);
                 burst = NoiseBurst(rate, 2.0, level, 0.012, noise);
                 burst.Begin(at, 2500.0 + 1500.0 * noise.Next01());
               }
               burst.Write(out, from, to);
             });
  }
  AddFinish(*job, out, rate, 0.85f);
  return job;
}

Samples CarHorn(int rate) {
  const double length = 0.48;
  Samples out = Silence(length, rate);
  for (double start : {0.0, 0.22}) {
    // A major third, as on most cars; bent up a touch as the horn comes on.
    for (double hz : {370.0, 466.2}) {
      AddTone(out, rate, start, 0.2, Reed(), 0.5f, Adsr(0.01, 0.03, 0.85f, 0.04, 0.14, rate),
              Glide(hz * 0.985, hz, 0.03));
    }
  }
  OnePole soften;
  soften.SetCutoff(1800.0, rate);
  for (float& s : out) s = soften.Lowpass(s);
  return Finish(out, rate, 0.55f);
}

std::unique_ptr<Job> Lose(int rate) {
  auto job = std::make_unique<Job>();
  Samples& out = job->AddBuffer(SampleCount(1.75, rate));
  const struct {
    double note, start, hold;
  } notes[] = {{67, 0.0, 0.24}, {66, 0.28, 0.24}, {65, 0.56, 0.24}, {64, 0.84, 0.7}};
  for (const auto& n : notes) {
    const bool last = n.hold > 0.5;
    const double hz = MidiToHz(n.note);
    Samples& note = job->AddBuffer(SampleCount(n.hold + 0.2, rate));
    synth::AddTone(
        *job, note, rate, 0.0, n.hold + 0.2, Brass(), 0.8f,
        Adsr(0.02, 0.1, 0.8f, 0.12, n.hold, rate),
        [hz, last](double t) {
          // The long last note sags in a slow vibrato.
          return last ? hz * (1.0 + 0.015 * std::sin(kTwoPi * 5.5 * t)) : hz;
        },
        false, synth::kToneWork + (last ? kFunctionWork : 0.0));
    // A "wah": the tone opens up over each note.
    job->Add(job->SizeOf(note), 8.0,
             [&note, rate, wah = Svf()](std::size_t from, std::size_t to) mutable {
               for (std::size_t i = from; i < to; ++i) {
                 if (i % kControlSamples == 0) {
                   const double t = static_cast<double>(i) / rate;
                   wah.Set(500.0 + 1300.0 * std::min(t / 0.2, 1.0), 0.9, rate);
                 }
                 note[i] = wah.Process(note[i]).low;
               }
             });
    synth::AddMix(*job, out, note, SampleCount(n.start, rate), 1.0f, false);
  }
  AddFinish(*job, out, rate, 0.65f);
  return job;
}

std::unique_ptr<Job> CityAmbience(int rate) {
  const double length = 8.0;
  const std::size_t n = SampleCount(length, rate);
  auto job = std::make_unique<Job>();
  Noise& noise = job->Keep<Noise>(0xC17);
  Samples& rumble = job->AddBuffer(n);
  Samples& hiss = job->AddBuffer(n);
  job->Add(n, 2.5, [&rumble, &hiss, &noise](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      rumble[i] = noise.Next();
      hiss[i] = noise.Next();
    }
  });
  // Two poles each: the far traffic is a warm bed, with no hiss on top.
  Smooth low;
  low.SetCutoff(220.0, rate);
  synth::AddFilterLoop(
      *job, rumble, [low](float x) mutable { return low.Lowpass(x); }, kSettle, 5.0);
  Svf band;
  band.Set(700.0, 0.8, rate);
  Smooth soften;
  soften.SetCutoff(1800.0, rate);
  synth::AddFilterLoop(
      *job, hiss, [band, soften](float x) mutable { return soften.Lowpass(band.Process(x).band); },
      kSettle, 15.0);

  // Cars passing in the distance: slow swells whose periods divide the loop's length.
  Samples& out = job->AddBuffer(n);
  double& swell = job->Keep<double>(0.0);
  job->Add(n, 4.0, [&out, &rumble, &hiss, &swell, rate](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      if (i % kControlSamples == 0) {
        const double t = static_cast<double>(i) / rate;
        swell = 0.7 + 0.18 * std::sin(kTwoPi * 0.25 * t + 1.0) +
                0.12 * std::sin(kTwoPi * 0.625 * t + 2.3);
      }
      out[i] = static_cast<float>(swell) * (rumble[i] + 0.5f * hiss[i]);
    }
  });
  synth::AddRemoveMean(*job, out);
  synth::AddScaleToPeak(*job, out, 0.5f);
  job->SetResult(out);
  return job;
}

std::unique_ptr<Job> EngineLoop(int rate) {
  // A single-cylinder four-stroke fires every other turn: at idle a 22 Hz beat under a
  // 44 Hz firing tone. Each harmonic completes whole cycles in the 1 s loop.
  const double length = 1.0;
  const double base = 22.0;
  auto job = std::make_unique<Job>();
  Noise& noise = job->Keep<Noise>(0xE41);
  auto& cycle = job->Keep<std::optional<Wavetable>>();
  constexpr int kHarmonics = 48;
  // A harmonic costs about one and a half units at each of the table's 4096 points.
  job->AddWhole(1.5 * kHarmonics * 4096.0, [&cycle, &noise, base] {
    std::vector<float> amplitudes, phases;
    for (int k = 1; k <= kHarmonics; ++k) {
      const double hz = base * k;
      const double firing = k % 2 == 0 ? 1.0 : 0.45;
      const double body = 1.0 / (1.0 + std::pow(hz / 400.0, 2.0));  // the exhaust's muffle
      amplitudes.push_back(static_cast<float>(firing * body / std::pow(k, 0.6)));
      phases.push_back(noise.Next01());
    }
    cycle.emplace(amplitudes, phases);
  });

  // The rasp of the exhaust: dark noise that comes in puffs, one per firing.
  const std::size_t n = SampleCount(length, rate);
  Samples& rough = job->AddBuffer(n);
  job->Add(n, 2.0, [&rough, &noise](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) rough[i] = noise.Next();
  });
  Smooth low;
  low.SetCutoff(600.0, rate);
  synth::AddFilterLoop(
      *job, rough, [low](float x) mutable { return low.Lowpass(x); }, kSettle, 5.0);

  Samples& out = job->AddBuffer(n);
  job->Add(
      n, 3.0 * kFunctionWork, [&out, &rough, &cycle, rate, base](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
          const double t = static_cast<double>(i) / rate;
          const auto phase = static_cast<std::uint32_t>(std::fmod(base * t, 1.0) * 4294967296.0);
          const double puff = std::pow(std::max(0.0, std::sin(kTwoPi * 2.0 * base * t)), 2.0);
          const double wobble = 1.0 + 0.05 * std::sin(kTwoPi * 3.0 * t);
          out[i] = static_cast<float>(wobble * (cycle->At(phase) + (0.3 + 0.9 * puff) * rough[i]));
        }
      });
  synth::AddRemoveMean(*job, out);
  synth::AddScaleToPeak(*job, out, 0.7f);
  job->SetResult(out);
  return job;
}

}  // namespace content::sfx
