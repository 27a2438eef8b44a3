#pragma once
// The two process-wide states every part of the ride reads: whether the ride moves, and
// which screen of the game scene is showing. They keep their values across scene reloads.

#include <cstdint>

enum class GameController : std::int32_t {
  pause = 0,  // nothing of the ride moves; also every screen other than a running ride
  play = 1,   // the ride runs
  end = 2,    // the rider has crashed; the crash plays out until the results take over
};

enum class Fakescene : std::int32_t {
  menu = 0,
  store = 1,     // the garage
  gameplay = 3,  // the ride, with its pause panel and results
};

const char* GameControllerName(GameController state);
const char* FakesceneName(Fakescene screen);
