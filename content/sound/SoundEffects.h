#pragma once
// The synthesised effects of the sound bank, one function per sound. Each returns mono
// samples at `rate`, peaking at the level given in SoundEffects.cpp; the longer ones (those
// that cost more than a millisecond or so) return a job that makes them, a slice at a time
// or whole (SynthJob.h).

#include <memory>

#include "content/sound/SynthJob.h"

namespace content::sfx {

// Interface sounds.
synth::Samples Click(int rate);     // a soft tick
synth::Samples Select(int rate);    // two quick rising notes
synth::Samples Next(int rate);      // a short upward tap
synth::Samples Hover(int rate);     // a faint tick when the pointer moves over a control
synth::Samples Pop(int rate);       // a popup opening or closing
synth::Samples Purchase(int rate);  // a bright chime

// Ride sounds.
synth::Samples Coin(int rate);                // points scored
synth::Samples Combo(int rate);               // a rising arpeggio
std::unique_ptr<synth::Job> Turbo(int rate);  // a whoosh with a rising tone
std::unique_ptr<synth::Job> Brake(int rate);  // a tyre squeal
std::unique_ptr<synth::Job> Crash(int rate);  // thump, crunch and clanks
synth::Samples CarHorn(int rate);             // a friendly double honk
std::unique_ptr<synth::Job> Lose(int rate);   // four falling notes
synth::Samples NewBest(int rate);             // a short fanfare: the highscore is beaten

// Loops, seamless at their ends.
std::unique_ptr<synth::Job> CityAmbience(int rate);  // 8 s of distant traffic
std::unique_ptr<synth::Job> EngineLoop(int rate);    // 1 s of engine at idle; pitch raises the revs

}  // namespace content::sfx
