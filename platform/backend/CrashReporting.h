#pragma once
// The crash reporting service's log, locally: each line appended to "crash_log.txt" in
// the persistent data folder (a real service would send these lines with a crash report).

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class CrashReporting {
 public:
  static constexpr const char* kFileName = "crash_log.txt";

  static void Log(std::string_view message);
  // The lines logged in this run, in order (the scenario runner's dump, tests).
  static const std::vector<std::string>& Lines();
  static void ResetForTests();
};

}  // namespace plat
