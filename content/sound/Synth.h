#pragma once
// The building blocks of the sound bank's synthesis: deterministic noise, wavetable
// oscillators, envelopes, filters and buffer helpers. Everything works on mono float
// buffers; loops are rendered "wrapped" (what runs past the end continues at the start),
// which makes them seamless by construction.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace content::synth {

using Samples = std::vector<float>;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

std::size_t SampleCount(double seconds, int rate);
// Frequency of a MIDI note number (69 is A4 at 440 Hz; fractions bend the pitch).
double MidiToHz(double note);

// White noise from a fixed seed: the same sound on every build and every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  // Uniform in [-1, 1).
  float Next() { return Next01() * 2.0f - 1.0f; }
  // Uniform in [0, 1); xorshift32: small, fast and the same everywhere.
  float Next01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
  }

 private:
  std::uint32_t state_;
};

// One cycle of a waveform made of harmonics, read at any frequency.
class Wavetable {
 public:
  // amplitudes[k] is the amplitude of harmonic k + 1; phases (in cycles) are optional.
  explicit Wavetable(std::initializer_list<float> amplitudes);
  Wavetable(const std::vector<float>& amplitudes, const std::vector<float>& phases);
  // `phase` is a fraction of the cycle in 32 bits: it wraps by itself.
  float At(std::uint32_t phase) const {
    const std::uint32_t i = phase >> kFractionBits;
    const float frac = static_cast<float>(phase & kFractionMask) * kFractionScale;
    return table_[i] + (table_[i + 1] - table_[i]) * frac;
  }
  // The phase step per sample of a tone at `hz`.
  static std::uint32_t PhaseStep(double hz, int rate) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(hz / rate * 4294967296.0));
  }

 private:
  static constexpr std::size_t kSize = 4096;  // 2^12 points: the phase's top 12 bits
  static constexpr int kFractionBits = 20;
  static constexpr std::uint32_t kFractionMask = (1u << kFractionBits) - 1;
  static constexpr float kFractionScale = 1.0f / (1u << kFractionBits);
  std::vector<float> table_;  // kSize + 1 samples, the last repeats the first
};

// Envelopes are stepped once per sample and know how long they last.

// A linear rise over `attack` seconds, then an exponential fall with time constant `tau`.
class Pluck {
 public:
  Pluck(double attack, double tau, int rate);
  float Next() {
    if (rising_) {
      level_ += rise_;
      if (level_ >= 1.0f) {
        level_ = 1.0f;
        rising_ = false;
      }
      return level_;
    }
    level_ *= fall_;
    return level_;
  }
  double Seconds() const { return attack_ + tau_ * 9.2; }  // down to 1/10000
 private:
  double attack_, tau_;
  float level_ = 0.0f, rise_, fall_;
  bool rising_;
};

// Attack, decay to sustain, held for `hold` seconds from the start, then released; all
// straight lines, stepped by counting samples.
class Adsr {
 public:
  Adsr(double attack, double decay, float sustain, double release, double hold, int rate);
  float Next() {
    if (t_ < holdSamples_) {
      if (attackStep_ > 0.0f) {  // rising
        level_ += attackStep_;
        if (level_ >= 1.0f) {
          level_ = 1.0f;
          attackStep_ = 0.0f;
        }
      } else if (level_ > sustain_) {  // decaying to the sustain level
        level_ = std::max(level_ - decayStep_, sustain_);
      }
    } else {
      // The release falls from wherever the note was when it was let go.
      if (t_ == holdSamples_) releaseStep_ = level_ / static_cast<float>(releaseSamples_);
      level_ = std::max(level_ - releaseStep_, 0.0f);
    }
    ++t_;
    return level_;
  }
  double Seconds() const { return seconds_; }

 private:
  float level_ = 0.0f;
  float sustain_;
  float attackStep_, decayStep_, releaseStep_ = 0.0f;
  long holdSamples_, releaseSamples_;
  long t_ = 0;
  double seconds_;
};

// One-pole low-pass; high-pass is the input minus the low-pass.
class OnePole {
 public:
  void SetCutoff(double hz, int rate);
  float Lowpass(float x) {
    state_ += coefficient_ * (x - state_);
    return state_;
  }
  float Highpass(float x) { return x - Lowpass(x); }

 private:
  float coefficient_ = 1.0f;
  float state_ = 0.0f;
};

// State-variable filter (trapezoidal): low, band and high outputs at once.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  void Set(double hz, double q, int rate);
  Out Process(float x);

 private:
  float g_ = 0.0f, k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Where a note writes in its buffer: from its first sample on, wrapped round to the start
// at the buffer's end (loops) or cut there.
class NotePlace {
 public:
  NotePlace(std::size_t start, bool wrap) : start_(start), wrap_(wrap) {}
  // Called before the note's first sample; a silent note writes nothing.
  void Begin(const Samples& out, bool silent) {
    at_ = start_;
    cut_ = silent || out.empty() || (at_ >= out.size() && !wrap_);
    if (!cut_) at_ %= out.size();
  }
  bool Writing() const { return !cut_; }
  float& In(Samples& out) const { return out[at_]; }
  void Next(const Samples& out) {
    if (++at_ == out.size()) {
      cut_ = !wrap_;
      at_ = 0;
    }
  }

 private:
  std::size_t start_;
  bool wrap_;
  std::size_t at_ = 0;
  bool cut_ = false;
};

// Adds `seconds` of a tone that starts at `start` seconds: `hz(t)` gives the frequency at
// time t into the tone, `envelope.Next()` the level of each sample. With `wrap` the tone
// continues at the buffer's start when it runs past the end (loops); without, it is cut.
// Write() may write the tone a run of samples at a time (AddTone writes it whole).
template <class Envelope, class Frequency>
class ToneWriter {
 public:
  ToneWriter(int rate, double start, double seconds, const Wavetable& table, float gain,
             Envelope envelope, Frequency hz, bool wrap)
      : table_(&table),
        gain_(gain),
        envelope_(envelope),
        hz_(hz),
        rate_(rate),
        count_(SampleCount(seconds, rate)),
        place_(SampleCount(start, rate), wrap) {}
  // How many samples the tone lasts (some may fall past the end of an unwrapped buffer).
  std::size_t Count() const { return count_; }
  // Writes samples [from, to) of the tone: runs that follow each other from 0.
  void Write(Samples& out, std::size_t from, std::size_t to) {
    if (from == 0) place_.Begin(out, false);
    const double dt = 1.0 / rate_;
    for (std::size_t i = from; i < to && place_.Writing(); ++i) {
      place_.In(out) += gain_ * envelope_.Next() * table_->At(phase_);
      phase_ += Wavetable::PhaseStep(hz_(static_cast<double>(i) * dt), rate_);
      place_.Next(out);
    }
  }

 private:
  const Wavetable* table_;
  float gain_;
  Envelope envelope_;
  Frequency hz_;
  int rate_;
  std::size_t count_;
  NotePlace place_;
  std::uint32_t phase_ = 0;
};

template <class Envelope, class Frequency>
void AddTone(Samples& out, int rate, double start, double seconds, const Wavetable& table,
             float gain, Envelope envelope, Frequency hz, bool wrap = false) {
  ToneWriter<Envelope, Frequency> tone(rate, start, seconds, table, gain, envelope, hz, wrap);
  tone.Write(out, 0, tone.Count());
}

// Several steady tones that share one envelope (a chord, or detuned voices of one note),
// written in a single pass: the envelope is stepped once and each sample written once.
// Write() may write the chord a run of samples at a time (AddChord writes it whole).
template <class Envelope>
class ChordWriter {
 public:
  ChordWriter(int rate, double start, double seconds, const Wavetable& table, float gain,
              Envelope envelope, const std::vector<double>& hz, bool wrap)
      : table_(&table),
        gain_(gain),
        envelope_(envelope),
        phases_(hz.size(), 0),
        steps_(hz.size()),
        count_(SampleCount(seconds, rate)),
        place_(SampleCount(start, rate), wrap) {
    for (std::size_t v = 0; v < hz.size(); ++v) steps_[v] = Wavetable::PhaseStep(hz[v], rate);
  }
  // How many samples the chord lasts (some may fall past the end of an unwrapped buffer).
  std::size_t Count() const { return count_; }
  // Writes samples [from, to) of the chord: runs that follow each other from 0.
  void Write(Samples& out, std::size_t from, std::size_t to) {
    if (from == 0) place_.Begin(out, phases_.empty());
    for (std::size_t i = from; i < to && place_.Writing(); ++i) {
      float sum = 0.0f;
      for (std::size_t v = 0; v < phases_.size(); ++v) {
        sum += table_->At(phases_[v]);
        phases_[v] += steps_[v];
      }
      place_.In(out) += gain_ * envelope_.Next() * sum;
      place_.Next(out);
    }
  }

 private:
  const Wavetable* table_;
  float gain_;
  Envelope envelope_;
  std::vector<std::uint32_t> phases_, steps_;
  std::size_t count_;
  NotePlace place_;
};

template <class Envelope>
void AddChord(Samples& out, int rate, double start, double seconds, const Wavetable& table,
              float gain, Envelope envelope, const std::vector<double>& hz, bool wrap = false) {
  ChordWriter<Envelope> chord(rate, start, seconds, table, gain, envelope, hz, wrap);
  chord.Write(out, 0, chord.Count());
}

// Adds `source` into `out` from sample `start`, scaled by `gain`; wrapped or cut.
void Mix(Samples& out, const Samples& source, std::size_t start, float gain, bool wrap);

// Runs `step` (float -> float, keeping its own state) over a loop as if the loop had been
// playing already: first over its last `warm` samples, which must be long enough for the
// filter to settle, so that the state at the end meets the start.
template <class Step>
void FilterLoop(Samples& samples, Step step, std::size_t warm) {
  for (std::size_t i = samples.size() - std::min(warm, samples.size()); i < samples.size(); ++i) {
    step(samples[i]);
  }
  for (float& x : samples) x = step(x);
}

// A feedback echo over a loop: each echo `delay` samples after the last, `feedback` as loud.
void EchoLoop(Samples& samples, std::size_t delay, float feedback);

// Short fades at both ends, so that a one-shot starts and ends without a click.
void FadeEdges(Samples& samples, int rate, double fadeIn, double fadeOut);
void RemoveMean(Samples& samples);
void ScaleToPeak(Samples& samples, float peak);
float Peak(const Samples& samples);
float Rms(const Samples& samples);

}  // namespace content::synth
