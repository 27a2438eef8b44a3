/*
 * Turns the two process-wide state enums into short fixed names; a value outside the enumerators,
 * such as 2 cast to Fakescene, gives "?".
 */
#include "game/run/GameStates.h"

const char* GameControllerName(GameController state) {
  switch (state) {
    case GameController::pause: return "pause";
    case GameController::play: return "play";
    case GameController::end: return "end";
  }
  return "?";
}

const char* FakesceneName(Fakescene screen) {
  switch (screen) {
    case Fakescene::menu: return "menu";
    case Fakescene::store: return "store";
    case Fakescene::gameplay: return "gameplay";
  }
  return "?";
}
