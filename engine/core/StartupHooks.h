#pragma once
// Start-up hooks: functions that run once per launch, after the first scene has been built
// and its objects' creation hooks have run. Registered by the layers that need them (the
// services' start-up: services/StartupHooks.h); the engine runs them.

#include <functional>

namespace eng {

class StartupHooks {
 public:
  static void Register(std::function<void()> hook);
  // Runs every registered hook once, in registration order; later calls do nothing.
  static void RunOnce();
  static bool HaveRun();
  // Forgets the hooks and that they ran (tests).
  static void Reset();
};

}  // namespace eng
