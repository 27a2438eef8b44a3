#pragma once
// The POSIX file steps that the preference store's atomic replace is built from, and the
// careful reader that every file the game loads goes through. Each returns false (or a
// result other than Ok) and fills `error` with the path and the system's reason.
//
// None of them ever writes into an existing file: new content always goes to a fresh file
// under a name of its own, created with O_EXCL | O_NOFOLLOW (so a file or a link planted
// under that name is never written through), that is then renamed into place. A kill at
// any moment leaves every name holding either its old or its new complete content.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::durable {

using Path = std::filesystem::path;

enum class ReadResult {
  Ok,
  Missing,     // no such file
  Unreadable,  // it is there, but the system refuses to read it (permission, I/O error)
  Unsuitable,  // not a regular file (a folder, a FIFO, a device) or larger than the limit
};

// Reads a regular file of at most `limit` bytes whole. It never blocks on a FIFO and never
// reads more than `limit` + 1 bytes of anything.
ReadResult ReadRegularFile(const Path& file, std::size_t limit, std::string& text,
                           std::string& error);

// "1 MiB", "16 MiB", "512 bytes": a size limit as messages give it.
std::string SizeText(std::size_t bytes);

// Writes `data` to a new file beside `file`, under a fresh name "<file>.tmp-<pid>-<n>",
// and syncs it to the disk. Sets `temporary` to the name it used.
bool WriteTemporary(const Path& file, std::string_view data, Path& temporary, std::string& error);

// Makes `target` a complete copy of `source` in one step: a hard link (or, where the file
// system has none, a synced copy) under a fresh temporary name, renamed over `target`.
// Returns true and sets `sourceMissing` when there is no `source`.
bool SnapshotFile(const Path& source, const Path& target, bool& sourceMissing, std::string& error);

// Replaces `file` with `data` in one step (WriteTemporary, rename, folder synced).
bool ReplaceFile(const Path& file, std::string_view data, std::string& error);

bool Rename(const Path& from, const Path& to, std::string& error);

// Syncs the folder's entries (the renames in it) to the disk.
bool SyncFolder(const Path& folder, std::string& error);

// Renames `file` to "<file>.<tag>-<UTC time>" (with "-2", "-3"... if that name is taken),
// never replacing anything. Returns the new path, or an empty path on failure.
Path MoveAside(const Path& file, std::string_view tag, std::string& error);

// Temporary files that a killed game left in `folder` (the names WriteTemporary and
// SnapshotFile make) are removed; a folder under such a name is moved aside as "stray".
// Only safe while no other game uses the folder (see DataFolderLock).
void RemoveStaleTemporaries(const Path& folder);

}  // namespace eng::durable
