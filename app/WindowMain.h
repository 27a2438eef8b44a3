#pragma once
// The game in a desktop window: the fixed 60 Hz step under a real-time clock, drawn by the
// renderer, played with keyboard, mouse, gamepad and tilt keys, with sound when a device
// opens.

#include <optional>

#include "app/CommandLine.h"
#include "app/GameSession.h"

namespace zx {

// Plays until the game quits, the window closes or `--frames` frames have run; writes
// `--dump` and `--screenshot` at the end. Returns the exit code, or none (after one line
// on stderr saying why) when no window can be opened, so that the caller plays headless.
std::optional<int> RunWindowed(const Options& options, SessionSettings settings);

}  // namespace zx
