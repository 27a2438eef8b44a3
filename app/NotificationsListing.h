#pragma once
// `zephyrax --notifications`: the reminders the phone would show, read from the data folder.

#include <cstdio>

namespace zx {

// Prints the pending notifications of notifications.json in the data folder, soonest first,
// as a table (those whose time has passed count as shown). Returns the program's exit code:
// 0, or 1 when the schedule cannot be read.
int PrintNotifications(std::FILE* out);

}  // namespace zx
