/*
 * Carries out file replacement as a chain of system calls, each failure turned into a message from
 * its errno. New bytes go through CreateTemporary, WriteAll and fsync into a finished file beside
 * the goal, and only then does Rename give it the real name. SnapshotFile starts from a hard link
 * where it can and otherwise reads and rewrites the source. RemoveStaleTemporaries recognises
 * leftovers by the same name pattern that FreshTemporaryName builds.
 */
#include "engine/prefs/DurableFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace eng::durable {
namespace {

constexpr int kMostNameTries = 1000;
constexpr std::string_view kTemporaryMark = ".tmp";

std::string Reason(std::string_view what, const Path& path, int errorNumber) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errorNumber);
}

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// A name beside `file` that no earlier call of this process used: "<file>.tmp-<pid>-<n>".
Path FreshTemporaryName(const Path& file) {
  // Counts up atomically for the whole process, so two threads never get the same number; the pid
  // keeps running processes apart.
  static std::atomic<unsigned long> counter{0};
  return file.string() + std::string(kTemporaryMark) + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(++counter);
}

// Opens a new file under a fresh temporary name; never opens anything that was there.
int CreateTemporary(const Path& file, Path& temporary, std::string& error) {
  for (int attempt = 0; attempt < kMostNameTries; ++attempt) {
    temporary = FreshTemporaryName(file);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // EEXIST means a leftover holds the name, for example from an earlier process with the same
    // pid, so the next number is tried; any other error ends the search.
    if (errno != EEXIST) {
      error = Reason("cannot create", temporary, errno);
      return -1;
    }
  }
  error = "no free temporary name beside " + file.string();
  return -1;
}

// write() may take only part of the data, so the view is shortened by what went out and the rest
// is offered again. On failure errno is left as write() set it, for the caller's message.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The fixed width makes stamps sort by time as plain text. Two calls within one second give the
// same stamp, which is why MoveAside has to number its names.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Whether something has the name `path`; false with `error` set when the folder does not
// let us look.
bool Taken(const Path& path, bool& taken, std::string& error) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0) {
    taken = true;
    return true;
  }
  if (errno == ENOENT) {
    taken = false;
    return true;
  }
  error = Reason("cannot look for", path, errno);
  return false;
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// "<name>.tmp" (as older builds wrote) or "<name>.tmp-<pid>-<n>".
bool IsTemporaryName(std::string_view name) {
  // The last mark counts, and something must stand before it. For "prefs.json.tmp-41-7" the rest
  // is "-41-7", which splits into the digits 41 and 7 and matches; "prefs.json.tmp-41" has no
  // second dash and does not.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return false;
  std::string_view rest = name.substr(mark + kTemporaryMark.size());
  if (rest.empty()) return true;
  if (rest.front() != '-') return false;
  rest.remove_prefix(1);
  const std::size_t dash = rest.find('-');
  return dash != std::string_view::npos && IsDigits(rest.substr(0, dash)) &&
         IsDigits(rest.substr(dash + 1));
}

}  // namespace

ReadResult ReadRegularFile(const Path& file, std::size_t limit, std::string& text,
                           std::string& error) {
  text.clear();
  // O_NONBLOCK: opening a FIFO must not wait for a writer that never comes.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    // These two errors come from what stands at the path, not from a refusal: ELOOP from links
    // that lead in a circle, ENXIO from a socket, for example.
    const bool unsuitable = errno == ELOOP || errno == ENXIO;
    error = Reason("cannot open", file, errno);
    return unsuitable ? ReadResult::Unsuitable : ReadResult::Unreadable;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    error = Reason("cannot look at", file, errno);
    ::close(fd);
    return ReadResult::Unreadable;
  }
  if (!S_ISREG(info.st_mode)) {
    error = file.string() + " is " + KindOf(info.st_mode);
    ::close(fd);
    return ReadResult::Unsuitable;
  }
  // Ends the read: closes the descriptor and drops what was gathered, so its result must be
  // returned at once.
  const auto tooLarge = [&] {
    error = file.string() + " is larger than " + SizeText(limit);
    ::close(fd);
    text.clear();
    return ReadResult::Unsuitable;
  };
  if (static_cast<std::uintmax_t>(info.st_size) > limit) return tooLarge();
  // The file may grow while we read: never take more than the limit allows.
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("cannot read", file, errno);
      ::close(fd);
      text.clear();
      return ReadResult::Unreadable;
    }
    if (n == 0) break;
    // text.size() never exceeds limit here, so the subtraction cannot wrap. With a limit of 100
    // and 90 bytes gathered, a read of 10 is taken and one of 11 is refused.
    if (static_cast<std::size_t>(n) > limit - text.size()) return tooLarge();
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

// Only exact multiples use the larger unit, so no size is rounded: 2048 gives "2 KiB", while 1536
// gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024, kMiB = kKiB * kKiB;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool WriteTemporary(const Path& file, std::string_view data, Path& temporary, std::string& error) {
  int fd = CreateTemporary(file, temporary, error);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data);
  if (!ok) error = Reason("cannot write", temporary, errno);
  // The data must be on the disk before any rename, or a crash could leave the real name pointing
  // at incomplete content.
  if (ok && ::fsync(fd) != 0) {
    error = Reason("cannot sync", temporary, errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = Reason("cannot close", temporary, errno);
    ok = false;
  }
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool SnapshotFile(const Path& source, const Path& target, bool& sourceMissing, std::string& error) {
  sourceMissing = false;
  Path scratch;
  bool linked = false;
  for (int attempt = 0; attempt < kMostNameTries && !linked; ++attempt) {
    scratch = FreshTemporaryName(target);
    if (::link(source.c_str(), scratch.c_str()) == 0) {
      linked = true;
    } else if (errno == ENOENT) {
      sourceMissing = true;
      return true;
    } else if (errno != EEXIST) {
      break;
    }
  }
  if (!linked) {
    // No hard links on this file system (or not for this file): copy instead.
    std::string text;
    switch (ReadRegularFile(source, static_cast<std::size_t>(-1) / 2, text, error)) {
      case ReadResult::Missing: sourceMissing = true; return true;
      case ReadResult::Unreadable:
      case ReadResult::Unsuitable: return false;
      case ReadResult::Ok: break;
    }
    // Puts its own fresh name in scratch, so the rename below serves the link and the copy alike.
    if (!WriteTemporary(target, text, scratch, error)) return false;
  }
  if (Rename(scratch, target, error)) return true;
  ::unlink(scratch.c_str());
  return false;
}

bool ReplaceFile(const Path& file, std::string_view data, std::string& error) {
  Path temporary;
  if (!WriteTemporary(file, data, temporary, error)) return false;
  if (!Rename(temporary, file, error)) {
    ::unlink(temporary.c_str());
    return false;
  }
  const Path folder = file.has_parent_path() ? file.parent_path() : Path(".");
  // By now the new content is already in place: false from here means only that the rename may not
  // outlast a power cut.
  return SyncFolder(folder, error);
}

bool Rename(const Path& from, const Path& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = Reason("cannot rename", from, errno) + " (to " + to.filename().string() + ")";
  return false;
}

bool SyncFolder(const Path& folder, std::string& error) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open folder", folder, errno);
    return false;
  }
  // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  if (!ok) error = Reason("cannot sync folder", folder, errno);
  ::close(fd);
  return ok;
}

Path MoveAside(const Path& file, std::string_view tag, std::string& error) {
  const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
  Path candidate = base;
  for (int number = 2;; ++number) {
    bool taken = false;
    if (!Taken(candidate, taken, error)) return {};
    if (!taken) break;
    // The plain name and then "-2" to "-1000" are tried, 1000 names in all, before giving up.
    if (number > kMostNameTries) {
      error = "no free name to keep " + file.string() + " aside";
      return {};
    }
    candidate = base + "-" + std::to_string(number);
  }
  if (!Rename(file, candidate, error)) return {};
  return candidate;
}

void RemoveStaleTemporaries(const Path& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  // Names are gathered first because the second loop unlinks and renames entries, and whether
  // readdir shows changes made during a listing is not specified.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : names) {
    const Path path = folder / name;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) continue;
    std::string ignored;
    if (S_ISDIR(info.st_mode)) {
      // The new name gains ".stray-" and a stamp, which IsTemporaryName rejects, so the next
      // clean-up leaves the folder alone. A failure here is ignored and the loop goes on.
      MoveAside(path, "stray", ignored);  // a folder is never ours to delete
    } else {
      ::unlink(path.c_str());  // a file or a link (never what it points to)
    }
  }
}

}  // namespace eng::durable
