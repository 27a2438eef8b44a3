#pragma once
// Scenario scripts: one command per line, '#' comments, blank lines ignored.
//
//   wait N | wait Ts (digits, no sign; at most a day)
//   key NAME | keydown NAME | keyup NAME | click CONTROL | press CONTROL
//   release CONTROL | cancel CONTROL | tilt X | app pause | app resume | app lowmemory
//   app quit | dump FILE | event NAME [KEY=VALUE ...] | screenshot FILE (in the window)
//   resolution WxH
//
// Start lines set the game up before its first frame, as a recording does: they come before
// every other command, each once, in any order among themselves.
//
//   seed N | now TIME (the wall clock's start, as --now) | onscreen (as shown in a window or a
//   page: the store's review card opens) | prefs {JSON} (the saved progress)
//   reminders {JSON} (the reminders' schedule); the two kept in memory, the data folder's
//   files left alone; their JSON on one line, '#' written \u0023

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/UtcTime.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsFileFormat.h"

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
  std::optional<eng::WallTime> now;   // `now TIME`: the wall clock starts there
  // `onscreen`: played as on a window's or a page's screen, where the phone's own cards that
  // only a screen shows (the store's review card) open; headless they have no pixels.
  bool onScreen = false;
  // `prefs {...}`: the preference store starts with these values, in memory only (the data
  // folder's prefs.json is neither read nor written).
  std::optional<eng::prefsfile::Values> prefs;
  // `reminders {...}`: the reminders' schedule starts as this text (notifications.json's), in
  // memory only.
  std::optional<std::string> reminders;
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
