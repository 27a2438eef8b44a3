#pragma once
// The scenario dump: one JSON object with the state a test can check.

#include <filesystem>
#include <string>

namespace zx {

class GameSession;

std::string DumpText(GameSession& session);
// Writes the dump; false (and an error in the log) when the file cannot be written.
bool WriteDump(GameSession& session, const std::filesystem::path& file);

}  // namespace zx
