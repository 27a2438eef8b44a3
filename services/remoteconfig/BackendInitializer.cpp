#include "services/remoteconfig/BackendInitializer.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/backend/CloudBackend.h"
#include "services/UnhandledError.h"

namespace Vantorel {

BackendInitializer& BackendInitializer::Instance() {
  static BackendInitializer instance;
  return instance;
}

void BackendInitializer::RunOnInitialized(Action action) {
  if (!action) return;
  if (isInitialized_) {
    action();
  } else {
    _onInitialized.push_back(std::move(action));
  }
}

void BackendInitializer::Initialize(Completion completed) {
  plat::CloudBackend::CheckAndFixDependencies(
      [this, completed = std::move(completed)](plat::Outcome<plat::DependencyStatus> outcome) {
        std::exception_ptr error;
        try {
          const plat::DependencyStatus status = outcome.Get();
          if (status == plat::DependencyStatus::Available) {
            // Set first: an action that hands in another one gets it run at once, and no
            // action can join the list while it is being run.
            isInitialized_ = true;
            for (std::size_t i = 0; i < _onInitialized.size(); ++i) _onInitialized[i]();
            _onInitialized.clear();
          } else {
            eng::Log::Error(std::string("The cloud backend failed to initialize: ") +
                            plat::DependencyStatusName(status));
          }
        } catch (...) {
          // A failing action leaves the ones after it queued, unrun.
          error = std::current_exception();
        }
        if (completed) completed(error);
      });
}

void BackendInitializer::RuntimeInitialize() { RuntimeInitialize(Instance()); }

void BackendInitializer::RuntimeInitialize(BackendInitializer& backend) {
  backend.Initialize([](std::exception_ptr error) {
    if (error) LogUnhandledError(error);
  });
}

}  // namespace Vantorel
