/*
 * Prepares what the header's per-sample code runs on, then shapes or measures finished buffers.
 * Constructors and setters turn seconds and hertz into steps or coefficients once, so stepping an
 * envelope or filter needs no exp or tan. Wavetables stay constant after construction, while
 * envelopes and filters carry state between samples. The shaping helpers work in place and leave
 * an empty buffer alone.
 */
#include "content/sound/Synth.h"

#include <algorithm>

namespace content::synth {

// Rounds to the nearest sample: 0.01 s at 44100 Hz gives 441. Negative times become 0, since the
// unsigned cast would make them huge.
std::size_t SampleCount(double seconds, int rate) {
  return seconds > 0.0 ? static_cast<std::size_t>(std::lround(seconds * rate)) : 0;
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Wavetable::Wavetable(std::initializer_list<float> amplitudes)
    : Wavetable(std::vector<float>(amplitudes), {}) {}

Wavetable::Wavetable(const std::vector<float>& amplitudes, const std::vector<float>& phases)
    : table_(kSize + 1, 0.0f) {
  std::vector<double> cosPhase(amplitudes.size(), 1.0), sinPhase(amplitudes.size(), 0.0);
  for (std::size_t k = 0; k < phases.size() && k < amplitudes.size(); ++k) {
    cosPhase[k] = std::cos(kTwoPi * phases[k]);
    sinPhase[k] = std::sin(kTwoPi * phases[k]);
  }
  for (std::size_t i = 0; i < kSize; ++i) {
    const double x = kTwoPi * static_cast<double>(i) / kSize;
    // sin(kx) and cos(kx) for every k by turning one step of x at a time: one sine and
    // one cosine per point instead of one per harmonic.
    const double stepCos = std::cos(x), stepSin = std::sin(x);
    double c = 1.0, sn = 0.0, sum = 0.0;
    for (std::size_t k = 0; k < amplitudes.size(); ++k) {
      // The first turn, from angle 0, gives harmonic 1. The new cosine waits in a temporary
      // because the sine still needs the old one.
      const double nextCos = c * stepCos - sn * stepSin;
      sn = sn * stepCos + c * stepSin;
      c = nextCos;
      sum += amplitudes[k] * (sn * cosPhase[k] + c * sinPhase[k]);  // sin(kx + phase)
    }
    table_[i] = static_cast<float>(sum);
  }
  // Each table peaks at 1, so that gains mean the same for every timbre.
  float peak = 0.0f;
  for (std::size_t i = 0; i < kSize; ++i) peak = std::max(peak, std::fabs(table_[i]));
  if (peak > 0.0f) {
    for (float& s : table_) s /= peak;
  }
  // At() reads point i + 1, which is kSize at the cycle's end; copied after scaling so that the
  // wrap has no jump.
  table_[kSize] = table_[0];
}

// After tau * rate multiplications by fall_ the level is 1/e: tau 0.1 s at 1000 Hz reaches about
// 0.37 in 100 samples.
Pluck::Pluck(double attack, double tau, int rate)
    : attack_(attack),
      tau_(tau),
      rise_(attack > 0.0 ? static_cast<float>(1.0 / (attack * rate)) : 1.0f),
      fall_(static_cast<float>(std::exp(-1.0 / (tau * rate)))),
      rising_(true) {}

// Attack and decay run inside `hold`, so the length is hold plus release. The one-sample minimum
// turns a zero time into a single step and keeps the divisions finite.
Adsr::Adsr(double attack, double decay, float sustain, double release, double hold, int rate)
    : sustain_(sustain),
      attackStep_(static_cast<float>(1.0 / std::max(attack * rate, 1.0))),
      decayStep_(static_cast<float>((1.0 - sustain) / std::max(decay * rate, 1.0))),
      holdSamples_(static_cast<long>(SampleCount(hold, rate))),
      releaseSamples_(std::max(static_cast<long>(SampleCount(release, rate)), 1L)),
      seconds_(hold + release) {}

void OnePole::SetCutoff(double hz, int rate) {
  coefficient_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / rate));
}

void Svf::Set(double hz, double q, int rate) {
  // tan() grows without limit towards half the rate, so the cutoff stops at 0.45 of the rate:
  // 19845 Hz at 44100.
  g_ = static_cast<float>(std::tan(kPi * std::min(hz, rate * 0.45) / rate));
  k_ = static_cast<float>(1.0 / q);
  a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
  a2_ = g_ * a1_;
  a3_ = g_ * a2_;
}

Svf::Out Svf::Process(float x) {
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return Out{v2, v1, x - k_ * v1 - v2};
}

void Mix(Samples& out, const Samples& source, std::size_t start, float gain, bool wrap) {
  if (out.empty()) return;
  for (std::size_t i = 0; i < source.size(); ++i) {
    std::size_t at = start + i;
    if (at >= out.size()) {
      if (!wrap) break;
      // The remainder covers several laps: in a 100-sample loop, position 250 lands on 50.
      at %= out.size();
    }
    out[at] += gain * source[i];
  }
}

void EchoLoop(Samples& samples, std::size_t delay, float feedback) {
  const std::size_t n = samples.size();
  if (n == 0 || delay == 0 || delay >= n) return;
  const Samples dry = samples;
  // y[i] = dry[i] + feedback * y[i - delay], around the loop. The second pass sees the
  // echoes that the first pass left at the loop's end.
  for (int pass = 0; pass < 2; ++pass) {
    // The first samples echo the loop's end: with n = 10 and delay = 3, sample 0 reads sample 7.
    for (std::size_t i = 0; i < delay; ++i) {
      samples[i] = dry[i] + feedback * samples[n - delay + i];
    }
    for (std::size_t i = delay; i < n; ++i) {
      samples[i] = dry[i] + feedback * samples[i - delay];
    }
  }
}

void FadeEdges(Samples& samples, int rate, double fadeIn, double fadeOut) {
  const std::size_t n = samples.size();
  const std::size_t in = std::min(SampleCount(fadeIn, rate), n);
  const std::size_t out = std::min(SampleCount(fadeOut, rate), n);
  // A fade of four samples scales by 0, 0.25, 0.5 and 0.75, counted inwards from the edge.
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / out;
}

void RemoveMean(Samples& samples) {
  if (samples.empty()) return;
  double sum = 0.0;
  for (float s : samples) sum += s;
  const auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
  for (float& s : samples) s -= mean;
}

void ScaleToPeak(Samples& samples, float peak) {
  const float current = Peak(samples);
  if (current <= 0.0f) return;
  const float gain = peak / current;
  for (float& s : samples) s *= gain;
}

float Peak(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float Rms(const Samples& samples) {
  if (samples.empty()) return 0.0f;
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

}  // namespace content::synth
