#pragma once
// The pinned ride (pinned-ride.txt): its script, the wall clock it starts at, and the hash
// of its final dump (tests/support/DumpHash.h), the same on every build and platform.

#include <cstdint>
#include <filesystem>

namespace zxtest {

inline constexpr std::uint64_t kPinnedRideHash = 0x76568f5c53f887feull;
inline constexpr const char* kPinnedRideNow = "2026-01-01T00:00:00Z";

inline std::filesystem::path PinnedRideScript() {
  return std::filesystem::path(ZX_SOURCE_DIR) / "tests/determinism/pinned-ride.txt";
}

}  // namespace zxtest
