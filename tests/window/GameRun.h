#pragma once
// Runs the program (in a window when there is a display) and collects what it printed.

#include <cstdio>
#include <string>

namespace zxtest {

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

inline GameRun RunGame(const std::string& environment, const std::string& arguments) {
  // The GL and sound drivers keep memory to the end that the leak checker of a sanitizer
  // build cannot tell from ours (their libraries are unloaded by then); our own leaks are
  // caught by the headless runs.
  const std::string command = "env ASAN_OPTIONS=detect_leaks=0 " + environment + " " +
                              ZEPHYRAX_BINARY + " " + arguments + " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace zxtest
