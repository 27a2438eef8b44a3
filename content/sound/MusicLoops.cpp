#include "content/sound/MusicLoops.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace content::music {
namespace {

using synth::AddTone;
using synth::Adsr;
using synth::Job;
using synth::MidiToHz;
using synth::Noise;
using synth::OnePole;
using synth::Pluck;
using synth::SampleCount;
using synth::Samples;
using synth::Svf;
using synth::Wavetable;

constexpr bool kWrap = true;

const Wavetable& PadTable() {
  // A mellow saw: every harmonic, falling off faster than a real saw's 1/k.
  static const Wavetable table{1.0f,  0.38f, 0.2f,   0.12f,  0.08f,  0.055f,
                               0.04f, 0.03f, 0.022f, 0.017f, 0.013f, 0.01f};
  return table;
}
const Wavetable& BassTable() {
  static const Wavetable table{1.0f, 0.45f, 0.18f, 0.08f};
  return table;
}
const Wavetable& PluckTable() {
  static const Wavetable table{1.0f, 0.5f, 0.25f, 0.12f, 0.06f};
  return table;
}
const Wavetable& SineTable() {
  static const Wavetable table{1.0f};
  return table;
}

auto Steady(double hz) {
  return [hz](double) { return hz; };
}

// A loop being written, as the steps of a job: its length in beats fixes where every note
// falls, and its buses are the job's buffers.
struct Loop {
  Loop(Job& owner, double bpm, int bars, int sampleRate)
      : job(owner),
        rate(sampleRate),
        beat(60.0 / bpm),
        size(SampleCount(bars * 4 * 60.0 / bpm, rate)) {}
  Samples& Bus() const { return job.AddBuffer(size); }

  Job& job;
  int rate;
  double beat;  // seconds
  std::size_t size;
};

struct Chord {
  std::array<int, 3> tones;  // MIDI notes of the pad, close voicing
  int bass;                  // MIDI note of the bass root
};

// The work of a sample of one voice of a chord (they share the envelope).
constexpr double kChordVoiceWork = 3.5;
// The samples of `seconds`: the work of a step that does about a nanosecond's worth of each.
double Work(double seconds, int rate) { return static_cast<double>(SampleCount(seconds, rate)); }

void PadChord(const Loop& loop, Samples& bus, double start, double length, const Chord& chord,
              float gain) {
  // Two voices a little apart in pitch on every tone make the pad breathe.
  std::vector<double> hz;
  for (int tone : chord.tones) {
    for (double detune : {-0.07, 0.07}) hz.push_back(MidiToHz(tone + detune));
  }
  // Written a run of samples at a time, as every note.
  auto& pad = loop.job.Keep<synth::ChordWriter<Adsr>>(
      loop.rate, start, length + 0.7, PadTable(), gain,
      Adsr(0.35, 0.6, 0.7f, 0.7, length, loop.rate), hz, kWrap);
  loop.job.Add(pad.Count(), kChordVoiceWork * static_cast<double>(hz.size()),
               [&pad, &bus](std::size_t from, std::size_t to) { pad.Write(bus, from, to); });
}

void BassNote(const Loop& loop, Samples& bus, double start, double length, int note, float gain) {
  const int rate = loop.rate;
  AddTone(loop.job, bus, rate, start, length + 0.08, BassTable(), gain,
          Adsr(0.005, 0.15, 0.6f, 0.08, length, rate), Steady(MidiToHz(note)), kWrap);
}

void PluckNote(const Loop& loop, Samples& bus, double start, int note, float gain, double tau) {
  const int rate = loop.rate;
  AddTone(loop.job, bus, rate, start, tau * 5.0, PluckTable(), gain, Pluck(0.003, tau, rate),
          Steady(MidiToHz(note)), kWrap);
}

// The drum sounds, made once per loop and laid down wherever a hit falls.
struct Kit {
  Samples kick, snare, hat, openHat;
};

Samples NoiseHit(double seconds, double tau, int rate, Noise& noise, bool high) {
  Samples hit(SampleCount(seconds, rate));
  Svf band;
  band.Set(1800.0, 0.8, rate);
  OnePole highpass;
  highpass.SetCutoff(7000.0, rate);
  Pluck level(0.0005, tau, rate);
  for (float& s : hit) {
    const float x = noise.Next();
    s = level.Next() * (high ? highpass.Highpass(x) : band.Process(x).band);
  }
  return hit;
}

// Each drum a step of its own, in the order they draw on the noise.
const Kit& MakeKit(Job& job, int rate, std::uint32_t seed) {
  Noise& noise = job.Keep<Noise>(seed);
  Kit& kit = job.Keep<Kit>();
  // A drum costs a filter or an exponential a sample.
  constexpr double kDrumWork = 14.0;
  job.AddWhole(kDrumWork * Work(0.45, rate), [&kit, rate] {
    kit.kick.assign(SampleCount(0.45, rate), 0.0f);
    AddTone(kit.kick, rate, 0.0, 0.45, SineTable(), 1.0f, Pluck(0.001, 0.12, rate),
            [](double t) { return 45.0 + 75.0 * std::exp(-t / 0.03); });
  });
  job.AddWhole(kDrumWork * Work(0.4, rate), [&kit, &noise, rate] {
    kit.snare = NoiseHit(0.4, 0.07, rate, noise, false);
    AddTone(kit.snare, rate, 0.0, 0.4, SineTable(), 0.5f, Pluck(0.001, 0.05, rate), Steady(190.0));
  });
  job.AddWhole(kDrumWork * Work(0.16, rate),
               [&kit, &noise, rate] { kit.hat = NoiseHit(0.16, 0.02, rate, noise, true); });
  job.AddWhole(kDrumWork * Work(0.4, rate),
               [&kit, &noise, rate] { kit.openHat = NoiseHit(0.4, 0.05, rate, noise, true); });
  return kit;
}

void Hit(const Loop& loop, Samples& bus, const Samples& sound, double start, float gain) {
  const std::size_t at = SampleCount(start, loop.rate);
  // The sound is made by an earlier step: its length is not known yet, but it is short.
  loop.job.AddWhole(Work(0.45, loop.rate),
                    [&bus, &sound, at, gain] { synth::Mix(bus, sound, at, gain, kWrap); });
}

// The buses summed, the echo applied to the plucks, the whole brought to one peak.
void MixDown(const Loop& loop, const Samples& pads, const Samples& bass, Samples& plucks,
             const Samples& drums, double echoBeats) {
  synth::AddEchoLoop(loop.job, plucks, SampleCount(echoBeats * loop.beat, loop.rate), 0.3f);
  Samples& out = loop.Bus();
  synth::AddSum(loop.job, out, {&pads, &bass, &plucks, &drums});
  synth::AddRemoveMean(loop.job, out);
  synth::AddScaleToPeak(loop.job, out, 0.8f);
  loop.job.SetResult(out);
}

}  // namespace

std::unique_ptr<Job> MenuLoop(int rate) {
  auto job = std::make_unique<Job>();
  const Loop loop(*job, 92.0, 4, rate);
  const Chord chords[] = {
      {{62, 66, 69}, 50},  // D
      {{62, 66, 71}, 47},  // Bm
      {{62, 67, 71}, 43},  // G
      {{61, 64, 69}, 45},  // A
  };
  const Kit& kit = MakeKit(*job, rate, 0x3E2);
  Samples &pads = loop.Bus(), &bass = loop.Bus(), &plucks = loop.Bus(), &drums = loop.Bus();
  const double bar = 4.0 * loop.beat;
  for (int b = 0; b < 4; ++b) {
    const Chord& chord = chords[b];
    const double start = b * bar;
    PadChord(loop, pads, start, bar, chord, 0.09f);
    BassNote(loop, bass, start, 1.5 * loop.beat, chord.bass, 0.4f);
    BassNote(loop, bass, start + 2.0 * loop.beat, 1.5 * loop.beat, chord.bass, 0.35f);
    BassNote(loop, bass, start + 3.5 * loop.beat, 0.4 * loop.beat, chord.bass + 12, 0.2f);
    // Eighth notes up and down the chord, an octave above the pad.
    const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      const int step = pattern[e];
      const int note = step == 3 ? chord.tones[0] + 24 : chord.tones[step] + 12;
      PluckNote(loop, plucks, start + e * 0.5 * loop.beat, note, e % 2 == 0 ? 0.2f : 0.15f, 0.2);
    }
    Hit(loop, drums, kit.kick, start, 0.6f);
    Hit(loop, drums, kit.kick, start + 2.0 * loop.beat, 0.5f);
    Hit(loop, drums, kit.snare, start + 1.0 * loop.beat, 0.12f);
    Hit(loop, drums, kit.snare, start + 3.0 * loop.beat, 0.12f);
    for (int e = 1; e < 8; e += 2) Hit(loop, drums, kit.hat, start + e * 0.5 * loop.beat, 0.06f);
  }
  MixDown(loop, pads, bass, plucks, drums, 1.5);
  return job;
}

std::unique_ptr<Job> RideLoop(int rate) {
  auto job = std::make_unique<Job>();
  const Loop loop(*job, 124.0, 4, rate);
  const Chord chords[] = {
      {{57, 60, 64}, 45},  // Am
      {{57, 60, 65}, 41},  // F
      {{55, 60, 64}, 48},  // C
      {{55, 59, 62}, 43},  // G
  };
  const Kit& kit = MakeKit(*job, rate, 0x41DE);
  Samples &pads = loop.Bus(), &bass = loop.Bus(), &plucks = loop.Bus(), &drums = loop.Bus();
  const double bar = 4.0 * loop.beat;
  const double eighth = 0.5 * loop.beat;
  const double sixteenth = 0.25 * loop.beat;
  for (int b = 0; b < 4; ++b) {
    const Chord& chord = chords[b];
    const double start = b * bar;
    PadChord(loop, pads, start, bar, chord, 0.05f);
    // Driving eighths on the root, every other one an octave up.
    for (int e = 0; e < 8; ++e) {
      BassNote(loop, bass, start + e * eighth, 0.8 * eighth, chord.bass + (e % 2) * 12,
               e % 2 == 0 ? 0.4f : 0.28f);
    }
    const int pattern[] = {0, 1, 2, 1};
    for (int s = 0; s < 16; ++s) {
      const int note = chord.tones[pattern[s % 4]] + (s >= 8 ? 24 : 12);
      PluckNote(loop, plucks, start + s * sixteenth, note, s % 4 == 0 ? 0.16f : 0.11f, 0.09);
    }
    for (int beat = 0; beat < 4; ++beat) {
      Hit(loop, drums, kit.kick, start + beat * loop.beat, 0.75f);
      if (beat % 2 == 1) Hit(loop, drums, kit.snare, start + beat * loop.beat, 0.3f);
    }
    for (int e = 0; e < 8; ++e) {
      const bool offBeat = e % 2 == 1;
      Hit(loop, drums, offBeat ? kit.openHat : kit.hat, start + e * eighth,
          offBeat ? 0.09f : 0.05f);
    }
  }
  MixDown(loop, pads, bass, plucks, drums, 0.75);
  return job;
}

}  // namespace content::music
