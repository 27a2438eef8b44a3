#pragma once
// The application's events as the platform delivers them to code outside the scene
// (the services layer). The program forwards the engine's reports here, on the main
// thread: engine.OnLowMemory(&plat::ApplicationEvents::RaiseLowMemory), and the same for
// pause and quit.

#include <functional>

namespace plat {

class ApplicationEvents {
 public:
  // Called on every low-memory report from then on, in subscription order.
  static void OnLowMemory(std::function<void()> listener);
  static void RaiseLowMemory();
  // Called when the application goes to the background (true) or comes back (false).
  static void OnPaused(std::function<void(bool)> listener);
  static void RaisePaused(bool paused);
  // Called when the application is about to quit.
  static void OnQuit(std::function<void()> listener);
  static void RaiseQuit();
  // Forgets every listener (tests).
  static void ResetForTests();
};

}  // namespace plat
