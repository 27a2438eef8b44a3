#pragma once
// The cloud backend's start-up, once per launch, and the gate that every service of the
// backend goes through: RunOnInitialized runs an action at once when the backend is
// ready, and otherwise queues it until the dependency check has reported success.
//
// States: not started -> checking -> initialised (for good) or failed (for good: queued
// actions never run, and neither do later ones).

#include <exception>
#include <functional>
#include <vector>

namespace Vantorel {

class BackendInitializer {
 public:
  using Action = std::function<void()>;
  using Completion = std::function<void(std::exception_ptr error)>;

  // The shared instance, created on first use and never replaced.
  static BackendInitializer& Instance();

  // A private instance (tests); the game uses Instance().
  BackendInitializer() = default;
  BackendInitializer(const BackendInitializer&) = delete;
  BackendInitializer& operator=(const BackendInitializer&) = delete;

  // False until the dependency check has reported the available status; never goes back.
  bool IsInitialized() const { return isInitialized_; }

  // Initialised: runs `action` now, inside this call. Else queues it. An empty action is
  // ignored either way.
  void RunOnInitialized(Action action);

  // Starts the dependency check. `completed` runs on the main thread once the check's
  // report has been handled: with no error, also for a status other than available
  // (logged); with the error of the check itself or of a queued action.
  void Initialize(Completion completed = {});

  // Start-up hook: starts Instance().Initialize() and returns at once; an error it ends
  // with is logged as unhandled.
  static void RuntimeInitialize();
  static void RuntimeInitialize(BackendInitializer& backend);

  // The actions still waiting.
  std::size_t QueuedCount() const { return _onInitialized.size(); }

 private:
  bool isInitialized_ = false;
  std::vector<Action> _onInitialized;
};

}  // namespace Vantorel
