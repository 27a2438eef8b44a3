#pragma once
// The POSIX file steps that the preference store's atomic replace is built from. Each
// returns false and fills `error` (with the path and the system's reason) when it fails.
//
// None of them ever writes into an existing file: new content always goes to a fresh file
// that is then renamed into place, so a kill at any moment leaves every name holding
// either its old or its new complete content.

#include <filesystem>
#include <string>
#include <string_view>

namespace eng::durable {

using Path = std::filesystem::path;

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const Path& file, std::string& text, std::string& error);

// Writes `data` to a fresh `file` (an old one under that name is unlinked first, never
// truncated) and syncs it to the disk.
bool WriteSynced(const Path& file, std::string_view data, std::string& error);

// Makes `target` a complete copy of `source` in one step: a hard link (or, where the file
// system has none, a synced copy) under `scratch`, renamed over `target`. Returns true and
// sets `sourceMissing` when there is no `source`.
bool SnapshotFile(const Path& source, const Path& scratch, const Path& target,
                  bool& sourceMissing, std::string& error);

bool Rename(const Path& from, const Path& to, std::string& error);

// Syncs the folder's entries (the renames in it) to the disk.
bool SyncFolder(const Path& folder, std::string& error);

// Renames `file` to "<file>.<tag>-<UTC time>" (with "-2", "-3"... if that name is taken),
// never replacing anything. Returns the new path, or an empty path on failure.
Path MoveAside(const Path& file, std::string_view tag, std::string& error);

}  // namespace eng::durable
