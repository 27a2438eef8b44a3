#pragma once
// Work handed to the main thread to run on a later frame: the way asynchronous operations
// of the platform stand-ins (backend checks, remote fetches, ad loads) report back. The
// engine runs the due tasks once per frame, right after input. Only PostFromAnyThread may
// be called from another thread (an outside service's worker); the rest is main-thread only.

#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class MainThread {
 public:
  // Runs `task` at the start of the frame `framesLater` frames from now (at least 1).
  static void Post(std::function<void()> task, int framesLater = 1);
  // From any thread: runs `task` on the main thread at the start of the next frame that
  // begins after this call.
  static void PostFromAnyThread(std::function<void()> task);
  // Whether the caller runs on the main thread (the one that started the program).
  static bool IsMainThread();

  // Runs the tasks that are due at this point; tasks posted meanwhile wait for their frame.
  // Called by the engine once per frame.
  static void RunDue();

  // Number of tasks still waiting (those posted from other threads included).
  static std::size_t Pending();

  // Drops every waiting task (a test's clean slate, or the program's end).
  static void Clear();
};

}  // namespace eng
