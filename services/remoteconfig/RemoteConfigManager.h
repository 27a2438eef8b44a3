#pragma once
// Typed, read-only access to the values of the remote configuration service.
//
// Once the cloud backend is ready it fetches and activates the service's values, once per
// launch, takes one snapshot of all of them (AllValues) and runs the actions that waited
// for it. Every getter falls back: the snapshot, then DefaultValues, then the caller's
// default; so callers work the same whether or not the service was ever reached. A value
// that does not read as the asked kind raises an error naming its key.
//
// States: waiting -> starting -> activated -> ready; or failed before activation (logged,
// and the queued actions never run).

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Value.h"
#include "platform/backend/ConfigValue.h"
#include "services/remoteconfig/RemoteConfigInitializationStep.h"
#include "services/remoteconfig/RemoteValueError.h"

namespace Vantorel {
class BackendInitializer;
}

namespace Vantorel::RemoteConfig {

class RemoteConfigManager {
 public:
  using Action = std::function<void()>;
  using Snapshot = std::map<std::string, plat::ConfigValue, std::less<>>;

  // The remote configuration keys that this game reads.
  static constexpr const char* kAnalyticsEventComboRules = "AnalyticsEventComboRules";
  static constexpr const char* kNotificationsGenericTexts = "notifications_generic_texts";
  static constexpr const char* kNotificationsGenericTimes = "notifications_generic_times";
  static constexpr const char* kInAppReviewMaxShowCount = "inAppReview_MaxShowCount";
  static constexpr const char* kInAppReviewMinIntervalBetweenShowing =
      "inAppReview_MinIntervalBetweenShowing";

  // The shared instance, created on first use and never replaced.
  static RemoteConfigManager& Instance();

  // A private instance (tests); the game uses Instance().
  RemoteConfigManager();
  RemoteConfigManager(const RemoteConfigManager&) = delete;
  RemoteConfigManager& operator=(const RemoteConfigManager&) = delete;

  // True from the moment the Activate step has completed.
  bool IsInitialized() const { return isInitialized_; }

  // How old the service's cached values may be before a fetch reads anew; starts at the
  // service's own default.
  std::chrono::milliseconds CacheExpirationTime() const { return cacheExpirationTime_; }
  void SetCacheExpirationTime(std::chrono::milliseconds expiration) {
    cacheExpirationTime_ = expiration;
  }

  // Local defaults: handed to the service at start-up and consulted by the getters when
  // the snapshot lacks a key. Absent unless set (the game sets none).
  const std::optional<plat::ValueMap>& DefaultValues() const { return defaultValues_; }
  void SetDefaultValues(std::optional<plat::ValueMap> values) {
    defaultValues_ = std::move(values);
  }

  // The snapshot of all values; absent until the CacheAllValues step.
  const std::optional<Snapshot>& AllValues() const { return allValues_; }

  // Initialised: runs `action` now (an error it raises is logged as a failure of the
  // InitializedCallback step). Else queues it. An empty action is ignored.
  void RunOnInitialized(Action action);

  // The start-up sequence: SetDefaults, Fetch, Activate, CacheAllValues,
  // InitializedCallback. `completed` runs when it has ended, successfully or not; a failed
  // step is logged as a RemoteConfigInitializationException, never passed on.
  void InitializeAsync(std::function<void()> completed = {});

  // Start-up hook: hands Instance()'s start to BackendInitializer::Instance()'s gate.
  static void RuntimeInitialize();
  static void RuntimeInitialize(BackendInitializer& backend, RemoteConfigManager& manager);

  // The snapshot's record for `key`; none when there is no snapshot or no such key.
  const plat::ConfigValue* GetConfig(std::string_view key) const;

  bool TryGetBool(std::string_view key, bool& value) const;
  // The 64-bit view narrowed to its low 32 bits (no range check).
  bool TryGetInt(std::string_view key, std::int32_t& value) const;
  bool TryGetLong(std::string_view key, std::int64_t& value) const;
  // TryGetDouble narrowed to single precision (beyond its range: infinite).
  bool TryGetFloat(std::string_view key, float& value) const;
  bool TryGetDouble(std::string_view key, double& value) const;
  bool TryGetString(std::string_view key, std::string& value) const;
  // The text read as JSON into a T (a JSON null gives T{}; an object comes with its keys
  // sorted); T{} and false when no text.
  template <class T>
  bool TryGet(std::string_view key, T& value) const;

  bool GetBool(std::string_view key, bool defaultValue) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  double GetDouble(std::string_view key, double defaultValue) const;
  std::string GetString(std::string_view key, std::string defaultValue) const;
  template <class T>
  T Get(std::string_view key, T defaultValue) const;

  // The actions still waiting.
  std::size_t QueuedCount() const { return _onInitialized.size(); }

  // How TryGet reads a text: JSON into a T, a JSON null giving T{} (for T = optional<U>,
  // none; else U read from the JSON). Errors are RemoteValueError naming `key`.
  template <class T>
  static T ReadJsonValue(std::string_view key, const std::string& text);

 private:
  struct StartupRun;

  const plat::Value* FindDefault(std::string_view key) const;
  // Writes a RemoteConfigInitializationException of `step` to the debug log.
  static void LogFailure(RemoteConfigInitializationStep step, std::exception_ptr error);
  void Continue(const std::shared_ptr<StartupRun>& run, const std::function<void()>& body);
  void StartFetch(const std::shared_ptr<StartupRun>& run);
  void StartActivate(const std::shared_ptr<StartupRun>& run);
  void FinishStartup(const std::shared_ptr<StartupRun>& run);

  static nlohmann::json ParseJsonValue(std::string_view key, const std::string& text);

  bool isInitialized_ = false;
  std::chrono::milliseconds cacheExpirationTime_;
  std::optional<plat::ValueMap> defaultValues_;
  std::optional<Snapshot> allValues_;
  std::vector<Action> _onInitialized;
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
}  // namespace detail

template <class T>
T RemoteConfigManager::ReadJsonValue(std::string_view key, const std::string& text) {
  const nlohmann::json json = ParseJsonValue(key, text);
  if (json.is_null()) return T{};
  try {
    if constexpr (detail::IsOptional<T>::value) {
      return T(json.template get<typename T::value_type>());
    } else {
      return json.template get<T>();
    }
  } catch (const std::exception& e) {
    throw RemoteValueError(key, std::string("does not read as the expected value: ") + e.what());
  }
}

template <class T>
bool RemoteConfigManager::TryGet(std::string_view key, T& value) const {
  std::string text;
  if (!TryGetString(key, text)) {
    value = T{};
    return false;
  }
  value = ReadJsonValue<T>(key, text);
  return true;
}

template <class T>
T RemoteConfigManager::Get(std::string_view key, T defaultValue) const {
  T value{};
  return TryGet(key, value) ? value : defaultValue;
}

}  // namespace Vantorel::RemoteConfig
