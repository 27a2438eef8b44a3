// Fuzzes the order of things rather than one reader: the input is a sequence of
// steps (new remote values, the backend's start-up, the remote configuration's,
// the analytics manager made or dropped, events, ad impressions, frames, a
// failing service call, getters) taken in any order. Whatever the order and the
// values, nothing the game does not call itself may throw: no deferred task, no
// constructor, no event without parameters. The getters may refuse a bad value
// with their own error, which is theirs to pass on.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/StandInReset.h"
#include "platform/backend/BackendError.h"
#include "platform/backend/CloudBackend.h"
#include "platform/backend/RemoteConfigService.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/ComboRules.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/RemoteConfigManager.h"

namespace {

namespace fs = std::filesystem;
using Vantorel::Analytics::AnalyticsManager;
using Vantorel::RemoteConfig::RemoteConfigManager;

fs::path Folder() {
  static const fs::path folder =
      (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
      ("zx-services-fuzz-" + std::to_string(::getpid()));
  return folder;
}

const char* const kKeys[] = {RemoteConfigManager::kAnalyticsEventComboRules,
                             RemoteConfigManager::kInAppReviewMaxShowCount,
                             RemoteConfigManager::kNotificationsGenericTimes, "other"};
const char* const kEvents[] = {"run_end", "session_start", "TwoRuns", "Whale", "iap"};

// The services of one launch, made and started in the order the input says.
struct Launch {
  std::map<std::string, std::string> values;
  std::unique_ptr<Vantorel::BackendInitializer> backend =
      std::make_unique<Vantorel::BackendInitializer>();
  std::unique_ptr<RemoteConfigManager> remote = std::make_unique<RemoteConfigManager>();
  std::unique_ptr<AnalyticsManager> analytics;

  void Step(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 9)) {
      case 0: {  // a new remote value, in the file the next fetch reads
        const char* key = input.PickValueInArray(kKeys);
        values[key] = input.ConsumeRandomLengthString(96);
        std::ofstream(Folder() / "remote.json") << nlohmann::json(values).dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
        break;
      }
      case 1:
        plat::CloudBackend::SetDependencyStatus(input.ConsumeBool()
                                                    ? plat::DependencyStatus::Available
                                                    : plat::DependencyStatus::Missing);
        backend->Initialize();
        break;
      case 2: RemoteConfigManager::RuntimeInitialize(*backend, *remote); break;
      case 3:
        if (!analytics) {
          analytics = std::make_unique<AnalyticsManager>((Folder() / "counts.data").string(),
                                                         *backend, *remote);
        }
        break;
      case 4:
        if (analytics) analytics->LogEvent(input.PickValueInArray(kEvents));
        break;
      case 5:
        for (int frames = input.ConsumeIntegralInRange(1, 4); frames > 0; --frames) {
          eng::MainThread::RunDue();
        }
        break;
      case 6: {  // a service call that fails from now on
        using Operation = plat::RemoteConfigService::Operation;
        const Operation operation = input.PickValueInArray(
            {Operation::SetDefaults, Operation::Fetch, Operation::Activate, Operation::AllValues});
        plat::RemoteConfigService::SetFailure(
            operation, std::make_exception_ptr(plat::BackendError(1, "told to fail")));
        break;
      }
      case 7: analytics.reset(); break;
      case 8:
        try {  // the getters pass a bad value's error on, by design
          (void)remote->Get<std::optional<Vantorel::Analytics::ComboRules>>(
              input.PickValueInArray(kKeys), std::nullopt);
          (void)remote->GetInt(input.PickValueInArray(kKeys), 0);
        } catch (const std::exception&) {
        }
        break;
      case 9:
        if (analytics) {
          Vantorel::Analytics::AdImpressionData impression;
          impression.Revenue = input.ConsumeFloatingPoint<double>();
          impression.LifetimeRevenue = input.ConsumeFloatingPoint<double>();
          analytics->LogAdImpression(impression);
        }
        break;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  eng::LogCapture quiet;
  fs::remove_all(Folder());
  fs::create_directories(Folder());
  eng::Application::SetPersistentDataPath(Folder());
  plat::ResetStandIns();
  plat::RemoteConfigService::SetSourceFile(Folder() / "remote.json");
  {
    Launch launch;
    for (int steps = 0; steps < 64 && input.remaining_bytes() > 0; ++steps) launch.Step(input);
    for (int frames = 0; frames < 8; ++frames) eng::MainThread::RunDue();
    launch.analytics.reset();  // before the services it was made with
  }
  plat::ResetStandIns();
  return 0;
}
