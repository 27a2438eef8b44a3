#pragma once
// What the game asks of the application it runs in: platform identity, the persistent
// data folder, target frame rate, screen sleep, quitting. The program's entry point sets
// the values; game and services read them.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class Platform { Desktop, Android, Ios, Web };

const char* PlatformName(Platform platform);
// "desktop", "android", "ios", "web"; false for any other text.
bool ParsePlatform(std::string_view text, Platform& out);

class Application {
 public:
  static Platform CurrentPlatform();
  static void SetPlatform(Platform platform);

  // The folder where the player's progress and the services' files live.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path folder);
  // $XDG_DATA_HOME/zephyrax, or ~/.local/share/zephyrax; none when neither variable is set.
  static std::optional<std::filesystem::path> DataPathFromEnvironment();
  // DataPathFromEnvironment(), else "zephyrax-data" in the working folder.
  static std::filesystem::path DefaultDataPath();

  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Whether the screen may dim or sleep while the game runs.
  static bool ScreenMaySleep();
  static void SetScreenMaySleep(bool maySleep);

  // The wall clock (UTC) that reminders, the review policy and the services' caches read.
  // By default the real clock. Pinned with SetClockStart, it starts at that moment and runs
  // on with the game's own frames (60 to the second), so that a headless run is repeatable.
  static std::chrono::system_clock::time_point Now();
  static void SetClockStart(std::optional<std::chrono::system_clock::time_point> start);
  // Moves a pinned clock on; the engine calls it once per frame with the frame's time.
  static void AdvanceClock(double seconds);

  // A request to end the program; the main loop ends after the current frame.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();

  // True in development builds (debug-only loggers and overlays).
  static constexpr bool IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
  }
};

}  // namespace eng
