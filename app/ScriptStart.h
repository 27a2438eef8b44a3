#pragma once
// How a script's start lines (app/Script.h) set a game up before its first frame, as the
// game they were recorded from started: the seed, the wall clock, whether a screen showed it,
// and the saved progress and reminders' schedule, kept in memory so that a replay leaves the
// data folder's own alone.

#include "app/GameSession.h"
#include "app/Script.h"

namespace zx {

// What the script's start lines say, over what the command line said.
void StartAsScripted(const Script& script, SessionSettings& settings);

}  // namespace zx
