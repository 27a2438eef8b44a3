#pragma once
// The two music loops of the sound bank: four bars each over a short chord progression,
// rendered wrapped so that the end runs seamlessly into the start.

#include "content/sound/Synth.h"

namespace content::music {

// The menu and garage: relaxed, D major (D, Bm, G, A) at 92 beats a minute.
synth::Samples MenuLoop(int rate);
inline constexpr double kMenuLoopSeconds = 4 * 4 * 60.0 / 92.0;  // four bars
// The ride: driving, A minor (Am, F, C, G) at 124 beats a minute.
synth::Samples RideLoop(int rate);
inline constexpr double kRideLoopSeconds = 4 * 4 * 60.0 / 124.0;

}  // namespace content::music
