/*
 * Keeps the application's settings and clock in one process-wide struct, which the static
 * accessors of Application reach through State(). Most accessors just read or write one field. The
 * clock takes three calls together: SetClockStart pins a start and zeroes the elapsed seconds,
 * AdvanceClock adds to them, and Now gives the start plus that sum, or the real time when nothing
 * is pinned. The data folder is worked out from the environment when the struct is first built,
 * and a later setter call replaces it.
 */
#include "engine/core/Application.h"

#include <cstdlib>

namespace eng {
namespace {

struct AppState {
  Platform platform = Platform::Desktop;
  // Runs while the static in State() is still being built, so DefaultDataPath() must not call
  // State() itself.
  std::filesystem::path dataPath = Application::DefaultDataPath();
  int targetFrameRate = -1;
  bool screenMaySleep = true;
  bool quitRequested = false;
  std::optional<std::chrono::system_clock::time_point> clockStart;
  double clockSeconds = 0.0;  // frame time since the pinned start
};

AppState& State() {
  static AppState state;
  return state;
}

}  // namespace

const char* PlatformName(Platform platform) {
  switch (platform) {
    case Platform::Desktop: return "desktop";
    case Platform::Android: return "android";
    case Platform::Ios: return "ios";
    case Platform::Web: return "web";
  }
  return "desktop";
}

bool ParsePlatform(std::string_view text, Platform& out) {
  for (Platform p : {Platform::Desktop, Platform::Android, Platform::Ios, Platform::Web}) {
    if (text == PlatformName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

Platform Application::CurrentPlatform() { return State().platform; }
void Application::SetPlatform(Platform platform) { State().platform = platform; }

const std::filesystem::path& Application::PersistentDataPath() { return State().dataPath; }
void Application::SetPersistentDataPath(std::filesystem::path folder) {
  State().dataPath = std::move(folder);
}

std::optional<std::filesystem::path> Application::DataPathFromEnvironment() {
  // A variable that is set but empty counts as unset, so the lookup falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "zephyrax";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "zephyrax";
  }
  return std::nullopt;
}

std::filesystem::path Application::DefaultDataPath() {
  return DataPathFromEnvironment().value_or(std::filesystem::path("zephyrax-data"));
}

int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
  State().targetFrameRate = framesPerSecond;
}

bool Application::ScreenMaySleep() { return State().screenMaySleep; }
void Application::SetScreenMaySleep(bool maySleep) { State().screenMaySleep = maySleep; }

std::chrono::system_clock::time_point Application::Now() {
  const AppState& state = State();
  if (!state.clockStart) return std::chrono::system_clock::now();
  // Rounds to the clock's ticks because sixty steps of 1/60 s can sum to just under 1.0, and
  // truncation would then lose a tick.
  const auto elapsed = std::chrono::round<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(state.clockSeconds));
  return *state.clockStart + elapsed;
}

void Application::SetClockStart(std::optional<std::chrono::system_clock::time_point> start) {
  State().clockStart = start;
  // Pinning again restarts the count, so time from an earlier pin doesn't leak into the new one.
  State().clockSeconds = 0.0;
}

void Application::AdvanceClock(double seconds) {
  if (State().clockStart) State().clockSeconds += seconds;
}

void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

}  // namespace eng
