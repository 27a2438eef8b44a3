#pragma once
// The start-up steps of the remote configuration, in order; their names appear in messages.

#include <cstdint>

namespace Vantorel::RemoteConfig {

enum class RemoteConfigInitializationStep : std::int32_t {
  SetDefaults = 0,          // hands DefaultValues to the service (only when present)
  Fetch = 1,                // asks the service to fetch, with CacheExpirationTime
  Activate = 2,             // makes the fetched values the active ones
  CacheAllValues = 3,       // takes the snapshot AllValues
  InitializedCallback = 4,  // runs the queued actions
};

// "SetDefaults", "Fetch", "Activate", "CacheAllValues", "InitializedCallback"; the number
// in decimal for any other value.
const char* ToString(RemoteConfigInitializationStep step);

}  // namespace Vantorel::RemoteConfig
