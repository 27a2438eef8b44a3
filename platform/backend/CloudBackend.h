#pragma once
// The cloud backend client's dependency check, locally: it reports on a later frame,
// through the main-thread queue, the status that it is set to (available unless told
// otherwise). Nothing blocks and nothing uses threads.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Outcome.h"

namespace plat {

// What the check found. Only `Available` lets the backend's services be used.
enum class DependencyStatus {
  Available,
  Missing,       // the device lacks a component the backend needs
  Outdated,      // a component is too old and must be updated
  Updating,      // a component is being updated right now
  Disabled,      // a component has been turned off on the device
  NoPermission,  // the application may not use a component
  Invalid,       // a component is damaged
  Other,         // any other reason
};

// "available", "missing", "outdated", "updating", "disabled", "no-permission", "invalid",
// "other".
const char* DependencyStatusName(DependencyStatus status);
// False for a text that is no status name.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& status);

class CloudBackend {
 public:
  // Checks (and where it could, repairs) the device prerequisites; `done` runs on the
  // frame after this one with the status, or with the error the check raised.
  static void CheckAndFixDependencies(std::function<void(Outcome<DependencyStatus>)> done);

  // --- Stand-in settings (the scenario runner's --backend-status, tests) ---

  // The status that the check reports from now on.
  static void SetDependencyStatus(DependencyStatus status);
  // The check raises std::runtime_error(message) instead of reporting a status.
  static void SetCheckError(std::optional<std::string> message);
  // How many frames after the call the check reports (at least 1; 1 by default).
  static void SetCheckFrames(int frames);
  static DependencyStatus ConfiguredStatus();
  // How many checks have been started.
  static int CheckCount();
  // Back to the defaults: available, after one frame, no checks counted.
  static void ResetForTests();
};

}  // namespace plat
