#pragma once
// What the game's frame (app/MainLoop.h) asks of the machine that shows it: the desktop
// window (app/GlfwPlatform.h) or the browser's canvas (app/BrowserPlatform.h). The same frame
// runs on both; a back end does only what its machine does differently.

#include "engine/input/Input.h"

namespace zx {

class GameSession;

class Platform {
 public:
  virtual ~Platform() = default;

  // Seconds on a steady clock.
  virtual double Now() const = 0;
  // The game is out of sight (a minimised window, a hidden page): it waits as a phone app
  // does in the background.
  virtual bool Hidden() const = 0;
  // A frame out of sight: waits a while for the machine to say something (the window sleeps
  // until an event comes, and takes it), or returns at once (the page).
  virtual void WaitWhileHidden(eng::Input& input) = 0;
  // Hands `input` what the player did since the last frame (keys, pointers, tilt) and the
  // size of the picture the game is drawn at.
  virtual void PollInput(eng::Input& input) = 0;
  // The game played a step (it did not wait behind the turn card) in `seconds`.
  virtual void StepPlayed(double /*seconds*/) {}
  // No step was due: waits up to `seconds`, until the next one is (the window sleeps; the
  // page returns, to be called again at its next animation frame).
  virtual void WaitForStep(double seconds) = 0;
  // Draws the frame the game has just stepped to...
  virtual void Draw(GameSession& session) = 0;
  // ...and shows it.
  virtual void Present() = 0;
};

}  // namespace zx
