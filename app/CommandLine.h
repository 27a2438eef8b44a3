#pragma once
// The program's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/UtcTime.h"
#include "platform/ads/AdMediation.h"
#include "platform/review/StoreReview.h"

namespace zx {

// A screen size in pixels, as --resolution WxH gives it.
struct Resolution {
  int width = 0;
  int height = 0;
};

struct Options {
  bool headless = false;
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::uint64_t> seed;
  std::optional<std::filesystem::path> script;
  std::optional<std::uint64_t> frames;
  std::optional<std::filesystem::path> dump;
  // Writes what the player did (each step's input, the seed) as a script to replay.
  std::optional<std::filesystem::path> record;
  eng::Platform platform = eng::Platform::Desktop;
  std::optional<std::string> backendStatus;  // what the cloud backend's check answers
  std::optional<std::filesystem::path> remoteConfig;  // remote values instead of the data folder's
  std::optional<eng::WallTime> now;  // the wall clock's start; none: the real clock
  plat::AdBehaviour ads = plat::AdBehaviour::Fill;     // how the test-ad network behaves
  plat::StoreReviewBehaviour storeReview = plat::StoreReviewBehaviour::Ok;  // the store's flow
  std::optional<std::filesystem::path> screenshot;  // window: a PNG of the last frame drawn
  // The window's size, or the screen the headless game lays its UI out on.
  std::optional<Resolution> resolution;
  bool fullscreen = false;  // window: full screen from the start
  // The autopilot: plays `runs` runs by itself, headless; a run is cut after maxRunSeconds.
  bool autopilot = false;
  std::uint64_t runs = 1;
  std::uint64_t maxRunSeconds = 600;
  // Times this many frames after the menu, as fast as they go, and prints the figures.
  std::optional<std::uint64_t> benchFrames;
  bool help = false;
  bool notifications = false;  // print the pending notifications and exit
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// "1280x720": two whole numbers from 1 to 16384 joined by an x.
bool ParseResolution(const std::string& text, Resolution& out);
const char* UsageText();

}  // namespace zx
