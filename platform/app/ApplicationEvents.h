#pragma once
// The application's events as the platform delivers them to code outside the scene
// (the services layer). The program forwards the engine's reports here, on the main
// thread: engine.OnLowMemory(&plat::ApplicationEvents::RaiseLowMemory).

#include <functional>

namespace plat {

class ApplicationEvents {
 public:
  // Called on every low-memory report from then on, in subscription order.
  static void OnLowMemory(std::function<void()> listener);
  static void RaiseLowMemory();
  // Forgets every listener (tests).
  static void ResetForTests();
};

}  // namespace plat
