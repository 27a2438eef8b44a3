#pragma once
// The small pieces of the game flow: a window that starts the run when dismissed, the
// pre-run countdown, and the boot scene.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class GameManager;

// A window that starts the run when dismissed. Its operations are bound to controls or
// animation events of the window it sits on.
class WindowBehavior : public eng::Component {
 public:
  eng::Ref<GameManager> gameManager;  // found on the first frame; may be none
  bool first = false;

  WindowBehavior();
  void OnFirstFrame() override;

  // PlayGame on the game flow (if there is one), then the window closes.
  void StartGame();
  void CloseNow();
  // Closes on every second call.
  void Close();
};

// The pre-run countdown: 3 s, then the run starts; its display says "GO!" for a moment
// more and hides. The player's pause holds the count where it is (and a frozen time scale
// does), so the run never starts behind the pause panel.
class CountDown : public eng::Component {
 public:
  static constexpr double kSeconds = 3.0;
  static constexpr double kGoSeconds = 0.75;  // the display stays up after the start

  eng::Ref<GameManager> gameManager;  // scene data
  eng::Ref<eng::SceneObject> go;      // the countdown's display

  CountDown();
  // The countdown routine; the countdown object's own event starts it (see StartCountdown).
  eng::Routine Countdown();
  // Starts Countdown() as a routine of this component.
  void StartCountdown();
  // Seconds of counting left: kSeconds before it counts, 0 once the run has started.
  double SecondsLeft() const { return left_; }

 private:
  double left_ = kSeconds;
};

// The boot scene: after 0.5 s it loads the loading scene (build index 1).
class Startscene : public eng::Component {
 public:
  Startscene();
  void OnFirstFrame() override;
  void Play();
};
