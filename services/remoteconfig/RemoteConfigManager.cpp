/*
 * Drives the start-up as a chain of service callbacks and answers the typed getters from what it
 * leaves behind. InitializeAsync, StartFetch, StartActivate and FinishStartup note their step in a
 * shared StartupRun, and Continue wraps each link, so an error is logged under the step last noted
 * and ends the chain. FinishStartup stores the snapshot that GetConfig searches; until then the
 * getters see only the local defaults. The TryGet methods do the lookup, and the Get methods add
 * the caller's default.
 */
#include "services/remoteconfig/RemoteConfigManager.h"

#include "engine/core/Log.h"
#include "platform/backend/RemoteConfigService.h"
#include "services/UnhandledError.h"
#include "services/remoteconfig/BackendInitializer.h"
#include "services/remoteconfig/DefaultValueConversion.h"
#include "services/remoteconfig/RemoteConfigInitializationException.h"

namespace Vantorel::RemoteConfig {

using Step = RemoteConfigInitializationStep;
using plat::RemoteConfigService;

// State of one start-up, shared by the pending callbacks so that it lives as long as one of them
// does. Setting ended tells Continue to call completed.
struct RemoteConfigManager::StartupRun {
  Step step = Step::SetDefaults;
  bool ended = false;
  std::function<void()> completed;
};

RemoteConfigManager& RemoteConfigManager::Instance() {
  static RemoteConfigManager instance;
  return instance;
}

RemoteConfigManager::RemoteConfigManager()
    : cacheExpirationTime_(RemoteConfigService::kDefaultCacheExpiration) {}

void RemoteConfigManager::RunOnInitialized(Action action) {
  if (!action) return;
  // FinishStartup sets this flag before it runs the queue, so an action that hands in another one
  // gets it run at once, ahead of those still queued.
  if (isInitialized_) {
    // Late, the action fails as it would have failed in the queue: logged as the step that
    // runs the actions, never passed to whoever happened to hand it in.
    try {
      action();
    } catch (...) {
      LogFailure(Step::InitializedCallback, std::current_exception());
    }
  } else {
    _onInitialized.push_back(std::move(action));
  }
}

void RemoteConfigManager::RuntimeInitialize() {
  // One action for the launch, as the hook runs once.
  static const Action start = [] { Instance().InitializeAsync(); };
  BackendInitializer::Instance().RunOnInitialized(start);
}

void RemoteConfigManager::RuntimeInitialize(BackendInitializer& backend,
                                            RemoteConfigManager& manager) {
  // The lambda holds the manager by reference, so the manager must still exist when the backend
  // runs it.
  backend.RunOnInitialized([&manager] { manager.InitializeAsync(); });
}

void RemoteConfigManager::LogFailure(Step step, std::exception_ptr error) {
  const RemoteConfigInitializationException failure(step, std::move(error));
  eng::Log::Error(DescribeError(std::make_exception_ptr(failure)));
}

// Runs one stretch of the sequence inside the error guard; ends the run on an error or
// when the stretch finished it.
void RemoteConfigManager::Continue(const std::shared_ptr<StartupRun>& run,
                                   const std::function<void()>& body) {
  // The callbacks read their outcome inside body, so a failed service call lands in this catch too
  // and the next step is not started.
  try {
    body();
  } catch (...) {
    LogFailure(run->step, std::current_exception());
    run->ended = true;
  }
  // If the service calls back before its Async call returns, Continue is nested: the inner one
  // ends the run, and the outer one then sees ended set as well. Moving completed out and clearing
  // it before the call makes it run only once.
  if (run->ended && run->completed) {
    auto completed = std::move(run->completed);
    run->completed = nullptr;
    completed();
  }
}

void RemoteConfigManager::InitializeAsync(std::function<void()> completed) {
  auto run = std::make_shared<StartupRun>();
  run->completed = std::move(completed);
  // A reference to run is enough here because Continue finishes body before it returns; the
  // service callbacks may run later, so they copy the pointer.
  Continue(run, [this, &run] {
    run->step = Step::SetDefaults;
    if (!defaultValues_) {
      StartFetch(run);
      return;
    }
    RemoteConfigService::SetDefaultsAsync(*defaultValues_, [this, run](plat::Outcome<void> done) {
      Continue(run, [&] {
        done.Get();
        StartFetch(run);
      });
    });
  });
}

void RemoteConfigManager::StartFetch(const std::shared_ptr<StartupRun>& run) {
  // Noted before the call, so that an error thrown by FetchAsync itself is logged as Fetch and not
  // as SetDefaults. The cache age is read here too; setting it later does not affect this run.
  run->step = Step::Fetch;
  RemoteConfigService::FetchAsync(cacheExpirationTime_, [this, run](plat::Outcome<void> done) {
    Continue(run, [&] {
      done.Get();
      StartActivate(run);
    });
  });
}

void RemoteConfigManager::StartActivate(const std::shared_ptr<StartupRun>& run) {
  run->step = Step::Activate;
  RemoteConfigService::ActivateAsync([this, run](plat::Outcome<bool> done) {
    Continue(run, [&] {
      (void)done.Get();  // whether anything changed does not matter here
      FinishStartup(run);
    });
  });
}

void RemoteConfigManager::FinishStartup(const std::shared_ptr<StartupRun>& run) {
  isInitialized_ = true;
  run->step = Step::CacheAllValues;
  {
    // The range below needs both iterators from one container, hence the local copy.
    auto all = RemoteConfigService::AllValues();
    allValues_ = Snapshot(all.begin(), all.end());
  }
  run->step = Step::InitializedCallback;
  // No action can join the list now: IsInitialized is set, so new ones run at once.
  for (std::size_t i = 0; i < _onInitialized.size(); ++i) _onInitialized[i]();
  _onInitialized.clear();
  run->ended = true;
}

// The pointer leads into allValues_, so it must not be kept across another start-up, which
// replaces the snapshot.
const plat::ConfigValue* RemoteConfigManager::GetConfig(std::string_view key) const {
  if (!allValues_) return nullptr;
  // The map's std::less<> comparator lets find take the string_view without building a
  // std::string.
  auto it = allValues_->find(key);
  return it == allValues_->end() ? nullptr : &it->second;
}

const plat::Value* RemoteConfigManager::FindDefault(std::string_view key) const {
  return defaultValues_ ? defaultValues_->Find(key) : nullptr;
}

// The first source that has the key decides: an error while converting goes to the caller, and the
// next source is not tried. With no source, value is still overwritten, with false. The other
// lookups follow the same order.
bool RemoteConfigManager::TryGetBool(std::string_view key, bool& value) const {
  if (const plat::ConfigValue* record = GetConfig(key)) {
    value = record->BooleanValue();
    return true;
  }
  if (const plat::Value* fallback = FindDefault(key)) {
    value = DefaultToBool(key, *fallback);
    return true;
  }
  value = false;
  return false;
}

// A remote 4294967301 (2^32 + 5) reads as 5 here, whereas a local default of that size meets the
// range check of DefaultToInt.
bool RemoteConfigManager::TryGetInt(std::string_view key, std::int32_t& value) const {
  if (const plat::ConfigValue* record = GetConfig(key)) {
    // Keeps the low 32 bits, as the service's own narrowing does.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(record->LongValue()));
    return true;
  }
  if (const plat::Value* fallback = FindDefault(key)) {
    value = DefaultToInt(key, *fallback);
    return true;
  }
  value = 0;
  return false;
}

bool RemoteConfigManager::TryGetLong(std::string_view key, std::int64_t& value) const {
  if (const plat::ConfigValue* record = GetConfig(key)) {
    value = record->LongValue();
    return true;
  }
  if (const plat::Value* fallback = FindDefault(key)) {
    value = DefaultToLong(key, *fallback);
    return true;
  }
  value = 0;
  return false;
}

bool RemoteConfigManager::TryGetFloat(std::string_view key, float& value) const {
  double wide = 0.0;
  const bool found = TryGetDouble(key, wide);
  value = static_cast<float>(wide);
  return found;
}

bool RemoteConfigManager::TryGetDouble(std::string_view key, double& value) const {
  if (const plat::ConfigValue* record = GetConfig(key)) {
    value = record->DoubleValue();
    return true;
  }
  if (const plat::Value* fallback = FindDefault(key)) {
    value = DefaultToDouble(key, *fallback);
    return true;
  }
  value = 0.0;
  return false;
}

bool RemoteConfigManager::TryGetString(std::string_view key, std::string& value) const {
  if (const plat::ConfigValue* record = GetConfig(key)) {
    value = record->StringValue();
    return true;
  }
  if (const plat::Value* fallback = FindDefault(key)) {
    value = plat::TextForm(*fallback);
    return true;
  }
  value.clear();
  return false;
}

// Tests the found flag and not the value, so a stored false wins over a defaultValue of true.
bool RemoteConfigManager::GetBool(std::string_view key, bool defaultValue) const {
  bool value = false;
  return TryGetBool(key, value) ? value : defaultValue;
}

std::int32_t RemoteConfigManager::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::int32_t value = 0;
  return TryGetInt(key, value) ? value : defaultValue;
}

std::int64_t RemoteConfigManager::GetLong(std::string_view key, std::int64_t defaultValue) const {
  std::int64_t value = 0;
  return TryGetLong(key, value) ? value : defaultValue;
}

// Narrows only a value that was found; the caller's default comes back unchanged.
float RemoteConfigManager::GetFloat(std::string_view key, float defaultValue) const {
  double value = 0.0;
  return TryGetDouble(key, value) ? static_cast<float>(value) : defaultValue;
}

double RemoteConfigManager::GetDouble(std::string_view key, double defaultValue) const {
  double value = 0.0;
  return TryGetDouble(key, value) ? value : defaultValue;
}

std::string RemoteConfigManager::GetString(std::string_view key, std::string defaultValue) const {
  std::string value;
  return TryGetString(key, value) ? value : defaultValue;
}

// Turns the parser's own exception into one that names the key: a cut-off text such as "[1,"
// raises RemoteValueError. A JSON null parses normally and is left to ReadJsonValue.
nlohmann::json RemoteConfigManager::ParseJsonValue(std::string_view key, const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw RemoteValueError(key, std::string("is not valid JSON: ") + e.what());
  }
}

}  // namespace Vantorel::RemoteConfig
