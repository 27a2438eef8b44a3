#pragma once
// The two music loops of the sound bank: four bars each over a short chord progression,
// rendered wrapped so that the end runs seamlessly into the start. Each is a job, to be
// made a slice at a time or whole (SynthJob.h).

#include <memory>

#include "content/sound/SynthJob.h"

namespace content::music {

// The menu and garage: relaxed, D major (D, Bm, G, A) at 92 beats a minute.
std::unique_ptr<synth::Job> MenuLoop(int rate);
inline constexpr double kMenuLoopSeconds = 4 * 4 * 60.0 / 92.0;  // four bars
// The ride: driving, A minor (Am, F, C, G) at 124 beats a minute.
std::unique_ptr<synth::Job> RideLoop(int rate);
inline constexpr double kRideLoopSeconds = 4 * 4 * 60.0 / 124.0;

}  // namespace content::music
