#include "engine/prefs/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace eng::durable {
namespace {

std::string Reason(std::string_view what, const Path& path, int errorNumber) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errorNumber);
}

bool Exists(const Path& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool RemoveIfPresent(const Path& file, std::string& error) {
  if (::unlink(file.c_str()) == 0 || errno == ENOENT) return true;
  error = Reason("cannot remove", file, errno);
  return false;
}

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

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

}  // namespace

ReadResult ReadWholeFile(const Path& file, std::string& text, std::string& error) {
  text.clear();
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    error = Reason("cannot open", file, errno);
    return ReadResult::Failed;
  }
  char buffer[16384];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = Reason("cannot read", file, errno);
      ::close(fd);
      return ReadResult::Failed;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool WriteSynced(const Path& file, std::string_view data, std::string& error) {
  // A stale file under this name may be a hard link to a live file: unlink, never truncate.
  if (!RemoveIfPresent(file, error)) return false;
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Reason("cannot create", file, errno);
    return false;
  }
  bool ok = WriteAll(fd, data);
  if (!ok) error = Reason("cannot write", file, errno);
  if (ok && ::fsync(fd) != 0) {
    error = Reason("cannot sync", file, errno);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = Reason("cannot close", file, errno);
    ok = false;
  }
  if (!ok) ::unlink(file.c_str());
  return ok;
}

bool SnapshotFile(const Path& source, const Path& scratch, const Path& target,
                  bool& sourceMissing, std::string& error) {
  sourceMissing = false;
  if (!RemoveIfPresent(scratch, error)) return false;
  if (::link(source.c_str(), scratch.c_str()) != 0) {
    if (errno == ENOENT) {
      sourceMissing = true;
      return true;
    }
    // No hard links on this file system (or not for this file): copy instead.
    std::string text;
    switch (ReadWholeFile(source, text, error)) {
      case ReadResult::Missing: sourceMissing = true; return true;
      case ReadResult::Failed: return false;
      case ReadResult::Ok: break;
    }
    if (!WriteSynced(scratch, text, error)) return false;
  }
  return Rename(scratch, target, error);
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
  std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
  Path candidate = base;
  for (int number = 2; Exists(candidate); ++number) {
    if (number > 1000) {
      error = "no free name to keep " + file.string() + " aside";
      return {};
    }
    candidate = base + "-" + std::to_string(number);
  }
  if (!Rename(file, candidate, error)) return {};
  return candidate;
}

}  // namespace eng::durable
