#pragma once
// Drives a headless game through a script, frame by frame.

#include <cstdint>
#include <optional>
#include <string>

#include "app/Script.h"

namespace zx {

class GameSession;

struct RunLimits {
  std::optional<std::uint64_t> maxFrames;  // --frames: the run ends after this many frames
};

enum class RunEnd { ScriptDone, FrameLimit, GameQuit, ScriptError };

struct RunOutcome {
  RunEnd end = RunEnd::ScriptDone;
  std::string error;  // "FILE:LINE: ..." for a script error
};

// Runs `script` (or, without one, frames until the limit or a quit).
RunOutcome RunScenario(GameSession& session, const Script* script, const RunLimits& limits);

}  // namespace zx
