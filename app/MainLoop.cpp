#include "app/MainLoop.h"

#include "app/GameSession.h"

namespace zx {

MainLoop::MainLoop(GameSession& session, Platform& platform)
    : session_(session), platform_(platform), clock_(platform.Now()) {}

FrameRun MainLoop::RunFrame(std::uint64_t mostSteps) {
  FrameRun run;
  eng::Input& input = session_.Engine().GetInput();
  if (platform_.Hidden()) {
    // Like a phone app in the background: paused (which saves), no steps meanwhile, and no
    // catching up afterwards.
    if (!inBackground_) session_.SetInBackground(true);
    inBackground_ = true;
    platform_.WaitWhileHidden(input);
    return run;
  }
  platform_.PollInput(input);
  if (inBackground_) {
    session_.SetInBackground(false);
    inBackground_ = false;
    clock_.Restart(platform_.Now());
  }
  const int due = clock_.Advance(platform_.Now());
  for (;
       run.steps < due && static_cast<std::uint64_t>(run.steps) < mostSteps && !session_.Quitting();
       ++run.steps) {
    const double start = platform_.Now();
    if (session_.Step()) platform_.StepPlayed(platform_.Now() - start);
  }
  if (run.steps == 0) {
    // Nothing new to show (a screen faster than 60 Hz, a clock that went back).
    platform_.WaitForStep(clock_.UntilNextStep());
    return run;
  }
  if (session_.Quitting()) return run;
  platform_.Draw(session_);
  platform_.Present();
  run.drawn = true;
  return run;
}

}  // namespace zx
