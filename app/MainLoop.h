#pragma once
// The game's frame on a screen, one for the window's loop and the browser's animation
// frames: out of sight the game waits as a phone app in the background; in sight, the
// player's input, the fixed 60 Hz steps that real time has made due (app/FrameClock.h), and,
// when the game stepped, the new picture drawn and shown. A frame with no step draws nothing:
// the picture on the screen is still the game's latest.

#include <cstdint>
#include <limits>

#include "app/FrameClock.h"
#include "app/Platform.h"

namespace zx {

class GameSession;

// What one frame did.
struct FrameRun {
  int steps = 0;       // the game's steps (played, or waited behind the turn card)
  bool drawn = false;  // a picture was drawn and shown
};

class MainLoop {
 public:
  static constexpr std::uint64_t kAnySteps = std::numeric_limits<std::uint64_t>::max();

  MainLoop(GameSession& session, Platform& platform);

  // One frame, of at most `mostSteps` steps (what `--frames` has left). Nothing is drawn
  // once the game asks to quit.
  FrameRun RunFrame(std::uint64_t mostSteps = kAnySteps);

 private:
  GameSession& session_;
  Platform& platform_;
  FrameClock clock_;
  bool inBackground_ = false;
};

}  // namespace zx
