/*
 * Simulates a dependency check whose result comes from settings held in one object.
 * CheckAndFixDependencies counts the call, copies the configured status and error, and posts a
 * task to the main-thread queue that hands them to the callback. The setters therefore affect only
 * checks started after them.
 */
#include "platform/backend/CloudBackend.h"

#include <stdexcept>

#include "engine/core/MainThread.h"
#include "platform/NamedValues.h"
#include "platform/StandInReset.h"

namespace plat {
namespace {

struct BackendSettings {
  DependencyStatus status = DependencyStatus::Available;
  // When set, this takes precedence over status.
  std::optional<std::string> checkError;
  int frames = 1;
  int checks = 0;
};

BackendSettings& Settings() {
  static BackendSettings settings;
  return settings;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&CloudBackend::ResetForTests};

// A new status must be added here as well as to the switch below, since this is the list
// ParseDependencyStatus searches by name.
constexpr DependencyStatus kAllStatuses[] = {
    DependencyStatus::Available, DependencyStatus::Missing,  DependencyStatus::Outdated,
    DependencyStatus::Updating,  DependencyStatus::Disabled, DependencyStatus::NoPermission,
    DependencyStatus::Invalid,   DependencyStatus::Other,
};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::Missing: return "missing";
    case DependencyStatus::Outdated: return "outdated";
    case DependencyStatus::Updating: return "updating";
    case DependencyStatus::Disabled: return "disabled";
    case DependencyStatus::NoPermission: return "no-permission";
    case DependencyStatus::Invalid: return "invalid";
    case DependencyStatus::Other: return "other";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "other";
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& status) {
  return ParseByName(name, kAllStatuses, DependencyStatusName, status);
}

void CloudBackend::CheckAndFixDependencies(std::function<void(Outcome<DependencyStatus>)> done) {
  BackendSettings& settings = Settings();
  ++settings.checks;
  // The answer is fixed when the check starts, as a real check's would be.
  const DependencyStatus status = settings.status;
  const std::optional<std::string> error = settings.checkError;
  eng::MainThread::Post(
      [done = std::move(done), status, error] {
        // An empty callback is accepted: the check has already been counted, and only the report
        // is skipped.
        if (!done) return;
        if (error) {
          // The error travels as an exception_ptr inside the Outcome, so it is handed to the
          // callback and not thrown through the main-thread queue.
          done(Outcome<DependencyStatus>::Failure(
              std::make_exception_ptr(std::runtime_error(*error))));
        } else {
          done(Outcome<DependencyStatus>(status));
        }
      },
      settings.frames);
}

void CloudBackend::SetDependencyStatus(DependencyStatus status) { Settings().status = status; }
void CloudBackend::SetCheckError(std::optional<std::string> message) {
  Settings().checkError = std::move(message);
}
// Values below 1 become 1, so 0 or -3 still reports one frame later.
void CloudBackend::SetCheckFrames(int frames) { Settings().frames = frames < 1 ? 1 : frames; }
DependencyStatus CloudBackend::ConfiguredStatus() { return Settings().status; }
int CloudBackend::CheckCount() { return Settings().checks; }
void CloudBackend::ResetForTests() { Settings() = BackendSettings{}; }

}  // namespace plat
