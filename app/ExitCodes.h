#pragma once
// The program's exit codes (README lists them). When several apply, the first of bad
// input, progress not saved and "could not play" wins.

namespace zx {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;            // the autopilot could not play; no screenshot
inline constexpr int kExitBadInput = 2;          // a bad flag or script line
inline constexpr int kExitFolderInUse = 3;       // another game holds the data folder
inline constexpr int kExitProgressNotSaved = 4;  // progress made in the run is not stored

}  // namespace zx
