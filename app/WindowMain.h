#pragma once
// The game in a desktop window: the fixed 60 Hz step under a real-time clock, drawn by the
// renderer, played with keyboard, mouse, gamepad and tilt keys, with sound when a device
// opens.

#include <optional>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Script.h"

namespace zx {

// Plays until the game quits, the window closes, `--frames` frames have run or `script`
// (when given) is done, drawing every frame; writes `--dump` and `--screenshot` at the end.
// F11 toggles full screen, F12 writes a screenshot into the data folder. Returns the exit
// code, or none (after one line on stderr saying why) when no window can be opened, so that
// the caller plays headless.
std::optional<int> RunWindowed(const Options& options, SessionSettings settings,
                               const Script* script = nullptr);

}  // namespace zx
