#pragma once
// Runs the headless game with a script on a data folder of the test's own, and reads the
// dump it writes. Scenario tests check the whole game through it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace zxtest {

struct ScenarioResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
  nlohmann::json dump;
};

class Scenario {
 public:
  // The data folder the game uses; put a prefs.json there to start from saved progress.
  const std::filesystem::path& DataDir() const { return data_.Path(); }

  void WritePrefs(const nlohmann::json& prefs) const {
    std::ofstream(data_.Path() / "prefs.json") << prefs.dump(2);
  }
  nlohmann::json ReadPrefs() const {
    std::ifstream in(data_.Path() / "prefs.json");
    return nlohmann::json::parse(in);
  }

  // Runs the game with `script` and extra flags; the dump is read when one was written.
  ScenarioResult Run(const std::string& script, const std::string& flags = "--seed 1") const {
    const auto scriptFile = work_.Path() / "scenario.txt";
    std::ofstream(scriptFile) << script;
    return RunFile(scriptFile, flags);
  }

  // Runs the game with the script in `scriptFile`, as Run does.
  ScenarioResult RunFile(const std::filesystem::path& scriptFile,
                         const std::string& flags = "") const {
    const auto dumpFile = work_.Path() / "dump.json";
    const auto outFile = work_.Path() / "output.txt";
    std::filesystem::remove(dumpFile);
    const std::string command = std::string(ZEPHYRAX_BINARY) + " --headless --data-dir '" +
                                data_.Path().string() + "' --script '" + scriptFile.string() +
                                "' --dump '" + dumpFile.string() + "' " + flags + " > '" +
                                outFile.string() + "' 2>&1";
    return Execute(command, outFile, dumpFile);
  }

  // Runs the game with these flags alone (and the data folder); no script, no dump.
  ScenarioResult RunFlags(const std::string& flags) const {
    const auto outFile = work_.Path() / "output.txt";
    const std::string command = std::string(ZEPHYRAX_BINARY) + " --data-dir '" +
                                data_.Path().string() + "' " + flags + " > '" +
                                outFile.string() + "' 2>&1";
    return Execute(command, outFile, work_.Path() / "none");
  }

 private:
  static ScenarioResult Execute(const std::string& command, const std::filesystem::path& outFile,
                                const std::filesystem::path& dumpFile) {
    ScenarioResult result;
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(outFile);
    std::stringstream text;
    text << out.rdbuf();
    result.output = text.str();
    if (std::filesystem::exists(dumpFile)) {
      std::ifstream in(dumpFile);
      result.dump = nlohmann::json::parse(in);
    }
    return result;
  }

  TempDir data_;
  TempDir work_;
};

}  // namespace zxtest
