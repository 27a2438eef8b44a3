/*
 * Binds the window, countdown and boot steps to method names that controls, events or Invoke can
 * call. A run is started either by a window dismissed through StartGame or by the countdown
 * routine, and both end in GameManager::PlayGame. The routine waits a frame before each
 * subtraction and asks for the pause every time.
 */
#include "game/run/FlowComponents.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/run/GameManager.h"

WindowBehavior::WindowBehavior() {
  RegisterMethod("StartGame", &WindowBehavior::StartGame);
  RegisterMethod("CloseNow", &WindowBehavior::CloseNow);
  RegisterMethod("Close", &WindowBehavior::Close);
}

void WindowBehavior::OnFirstFrame() { gameManager = GetEngine().FindComponent<GameManager>(); }

void WindowBehavior::StartGame() {
  GameManager* flow = gameManager.Get();
  if (!flow) return;
  flow->PlayGame();
  Owner().SetActive(false);
}

void WindowBehavior::CloseNow() { Owner().SetActive(false); }

void WindowBehavior::Close() {
  if (first) {
    Owner().SetActive(false);
    first = false;
  } else {
    first = true;
  }
}

CountDown::CountDown() { RegisterMethod("Countdown", &CountDown::StartCountdown); }

eng::Routine CountDown::Countdown() {
  left_ = kSeconds;
  while (left_ > 0.0) {
    co_await eng::NextFrame();
    const GameManager* flow = gameManager.Get();
    if (!flow || !flow->Paused()) left_ -= GetEngine().GetTime().deltaTime;
  }
  // The last frame usually overshoots: 0.010 s left less a 0.016 s frame gives -0.006, which
  // SecondsLeft would otherwise report.
  left_ = 0.0;
  if (GameManager* flow = gameManager.Get()) flow->PlayGame();
  co_await eng::WaitSeconds(kGoSeconds);
  if (go) go->SetActive(false);
}

void CountDown::StartCountdown() { StartRoutine(Countdown()); }

Startscene::Startscene() { RegisterMethod("Play", &Startscene::Play); }

void Startscene::OnFirstFrame() {
  Invoke("Play", 0.5f);
  eng::Application::SetScreenMaySleep(false);
}

void Startscene::Play() { GetEngine().LoadScene(1); }
