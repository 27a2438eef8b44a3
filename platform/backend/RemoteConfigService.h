#pragma once
// The cloud backend's remote configuration service, locally.
//
// The values come from a JSON file: "remote_config.json" in the persistent data folder, or
// the file set with SetSourceFile (the scenario runner's --remote-config). It holds one
// object of key -> text, the text a real service would deliver:
//
//   { "inAppReview_MaxShowCount": "3", "notifications_generic_times": "[\"6h\", \"2d\"]" }
//
// Fetch honours the cache expiration: a fetch made within that time of the last one that
// reached the file answers from the cache ("remote_config_cache.json" in the data folder),
// as long as the file is the same one, unchanged (the cache keeps its path and a hash of its
// text; no file counts as a text of its own). The service's own default expiration is 12
// hours. A missing
// file means no values; a file that cannot be read, or is not such an object, is a fetch
// error (a BackendError naming the file). Activate makes the fetched values the active
// ones. Every operation reports on a later frame through the main-thread queue.

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/Outcome.h"
#include "platform/Value.h"
#include "platform/backend/ConfigValue.h"

namespace plat {

class RemoteConfigService {
 public:
  static constexpr const char* kFileName = "remote_config.json";
  static constexpr const char* kCacheFileName = "remote_config_cache.json";
  static constexpr std::chrono::milliseconds kDefaultCacheExpiration{12LL * 60 * 60 * 1000};
  // The values file and the cache are read only as regular files of at most this size: a
  // folder, a FIFO or a larger file fails the fetch (the values file) or is no cache.
  static constexpr std::size_t kMostFileBytes = 4 * 1024 * 1024;

  using Clock = std::chrono::system_clock;

  // The defaults answer for keys that the active values lack (as their text form).
  static void SetDefaultsAsync(const ValueMap& defaults, std::function<void(Outcome<void>)> done);
  static void FetchAsync(std::chrono::milliseconds cacheExpiration,
                         std::function<void(Outcome<void>)> done);
  // Answers whether the fetched values differed from the active ones.
  static void ActivateAsync(std::function<void(Outcome<bool>)> done);
  // Every key known now: the active values over the defaults.
  static std::map<std::string, ConfigValue> AllValues();

  // --- Stand-in settings (the scenario runner, tests) ---

  enum class Operation { SetDefaults, Fetch, Activate, AllValues };

  // The values file; none: "remote_config.json" in the data folder.
  static void SetSourceFile(std::optional<std::filesystem::path> file);
  static std::filesystem::path SourceFile();
  // From now on `operation` fails with `error` (none: works again).
  static void SetFailure(Operation operation, std::exception_ptr error);
  // The wall clock that the cache expiration is measured on (none: the application's).
  static void SetClock(std::function<Clock::time_point()> now);
  // How many fetches read the values file (the others answered from the cache).
  static int SourceReads();
  // Back to the defaults: no values, no failures, the data folder's file, the app's clock.
  static void ResetForTests();
};

}  // namespace plat
