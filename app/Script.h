#pragma once
// Scenario scripts: one command per line, '#' comments, blank lines ignored.
//
//   wait N | wait Ts (digits, no sign; at most a day)
//   key NAME | keydown NAME | keyup NAME | click CONTROL | press CONTROL
//   release CONTROL | cancel CONTROL | tilt X | app pause | app resume | app lowmemory
//   app quit | dump FILE | event NAME [KEY=VALUE ...] | screenshot FILE (in the window)
//   resolution WxH | seed N (the first command only: the run's seed, as a recording has it)

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace zx {

struct ScriptCommand {
  enum class Kind {
    Wait,
    Key,
    KeyDown,
    KeyUp,
    Click,
    Press,
    Release,
    Cancel,
    Tilt,
    AppPause,
    AppResume,
    AppLowMemory,
    AppQuit,
    Dump,
    Event,
    Screenshot,
    Resolution
  };
  Kind kind = Kind::Wait;
  int line = 0;
  std::uint64_t frames = 0;  // Wait
  eng::Key key = eng::Key::Escape;
  std::string text;           // control name, dump or screenshot file
  float value = 0.0f;         // Tilt
  int width = 0, height = 0;  // Resolution
  std::vector<std::pair<std::string, std::string>> parameters;  // Event: KEY=VALUE pairs
};

struct Script {
  std::string name;                   // the file name, for messages
  std::optional<std::uint64_t> seed;  // `seed N`: the game starts with this seed
  std::vector<ScriptCommand> commands;
};

// A plain decimal number ("0.3", "-1", "2.", ".25"): digits with at most one point, read
// correctly rounded (the nearest double) whatever the locale.
bool ParseDecimal(const std::string& text, double& out);

// The largest script file read: anything larger is refused, like a folder or a FIFO.
inline constexpr std::size_t kMostScriptBytes = 16 * 1024 * 1024;

// Reads a script; on a bad line `error` is "FILE:LINE: what is wrong" and nothing is returned.
std::optional<Script> ParseScript(const std::string& name, const std::string& text,
                                  std::string& error);
std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error);

}  // namespace zx
