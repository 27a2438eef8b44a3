#pragma once
// The autopilot: plays runs by itself from the menu, as a player would with the keyboard and
// the on-screen controls: opens the garage, starts the equipped bike, rides (steering to pass
// close beside cars without touching them, wheeling now and then), waits for the results and
// plays again. One line per run on `out`, then a summary.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zx {

class GameSession;

struct AutopilotOptions {
  std::uint64_t runs = 1;
  // A run still going after this many seconds of riding is ended by a wheelie crash.
  double maxRunSeconds = 600.0;
  // Plays one frame of the session (none: a step); returning false stops the autopilot
  // where it is, as --bench-frames does once it has timed its frames.
  std::function<bool()> frame;
};

// What one run came to, as the results showed it.
struct AutopilotRun {
  int index = 0;
  int score = 0;
  int bonus = 0;
  int coins = 0;
  int highscore = 0;
  double seconds = 0.0;  // ridden in play
  int nearMisses = 0;
  int wheelies = 0;
  int topSpeeds = 0;
  std::string end;   // "front", "back", or "cut" (ended by the time limit)
  long peakKb = 0;   // the process's peak resident memory (VmHWM) after the run
  long residentKb = 0;
};

struct AutopilotResult {
  bool ok = true;
  std::string error;  // why it stopped, when not ok
  std::vector<AutopilotRun> runs;
};

// Plays `options.runs` runs in `session`, printing each run's line as it ends.
AutopilotResult RunAutopilot(GameSession& session, const AutopilotOptions& options,
                             std::FILE* out);
// The line printed for a run.
std::string FormatRun(const AutopilotRun& run);

}  // namespace zx
