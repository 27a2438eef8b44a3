#pragma once
// Drives a game through a script, frame by frame: headless, or in a window that shows it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/Script.h"

namespace zx {

class GameSession;

struct RunLimits {
  std::optional<std::uint64_t> maxFrames;  // --frames: the run ends after this many frames
};

enum class RunEnd { ScriptDone, FrameLimit, GameQuit, WindowClosed, ScriptError };

struct RunOutcome {
  RunEnd end = RunEnd::ScriptDone;
  std::string error;  // "FILE:LINE: ..." for a script error
};

// What a window adds to a scripted run: it shows every frame as the game plays it.
class ScenarioView {
 public:
  virtual ~ScenarioView() = default;
  // Called after every step: takes the window's events, draws the frame at the game's pace
  // and shows it. False when the run must end (the window was closed).
  virtual bool Show() = 0;
  // The `screenshot` command: a PNG of the frame now. False, with the reason, on failure.
  virtual bool Screenshot(const std::filesystem::path& file, std::string& whyNot) = 0;
  // The `resolution` command: the window takes that size (in screen coordinates).
  virtual void Resize(int width, int height) = 0;
};

// Runs `script` (or, without one, frames until the limit or a quit), headless when `view`
// is none.
RunOutcome RunScenario(GameSession& session, const Script* script, const RunLimits& limits,
                       ScenarioView* view = nullptr);

}  // namespace zx
