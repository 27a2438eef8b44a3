#pragma once
// The game's state in a dump as one number: every field but the log (whose lines may name
// the data folder) and the reminders' local fire times (the machine's time zone), written
// compactly with sorted keys and hashed (64-bit FNV-1a). Two runs that end in the same state
// give the same hash on every build and platform.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace zxtest {

inline nlohmann::json SimulationState(nlohmann::json dump) {
  dump.erase("log");
  if (dump.contains("services") && dump["services"].contains("notifications")) {
    for (const char* list : {"pending", "shown"}) {
      for (nlohmann::json& entry : dump["services"]["notifications"][list]) {
        entry.erase("fireTimeLocal");
      }
    }
  }
  return dump;
}

inline std::uint64_t DumpHash(const nlohmann::json& dump) {
  std::uint64_t value = 14695981039346656037ull;
  for (const char c : SimulationState(dump).dump()) {
    value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return value;
}

}  // namespace zxtest
