#pragma once
// Saved values of the wrong type or form (a number where a list belongs, a list that does not
// read, points beyond a bike's limits): the game does not play on them, nor silently over
// them. Each is logged once, naming its key; its stored value is kept aside in the same store
// under "damaged.<key>" (then "damaged.<key>.2", ...), where the player can find it and put it
// back by hand; and the key gets a sound value that the game runs on. Replacing the value is
// what makes the log line come once: the next read finds the sound one.

#include <string>
#include <string_view>

#include "engine/prefs/Preferences.h"

namespace damaged {

// The name under which the stored value of `key` would be kept aside now.
std::string AsideKey(std::string_view key);

// Keeps the stored value of `key` aside, logs that it `problem` (e.g. "is not a list of whole
// numbers"), and stores `sound` under `key`. Does nothing when `key` is absent.
void Replace(std::string_view key, std::string_view problem, const eng::Preferences::Value& sound);

}  // namespace damaged
