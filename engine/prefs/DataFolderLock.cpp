#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <thread>

namespace eng {
namespace {

// The pid in the lock file, 0 when there is none (yet).
long ReadPid(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  long pid = 0;
  if (got > 0) std::from_chars(text, text + got, pid);
  return pid > 0 ? pid : 0;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
  if (fd_ < 0) return;
  // The pid goes with the lock, so nobody is named as holding a folder that is free.
  (void)!::ftruncate(fd_, 0);
  ::close(fd_);  // releases the lock
}

DataFolderLock::Status DataFolderLock::Acquire(const std::filesystem::path& folder,
                                               std::string& message) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / kFileName;
  // Read-only is enough to lock: a folder we may not write to can still be guarded.
  bool writable = true;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    writable = false;
    fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) {
    message = "cannot lock the data folder " + folder.string() + " (" + file.filename().string() +
              ": " + std::strerror(errno) + ")";
    return Status::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    if (why == EWOULDBLOCK) {
      // The holder writes its pid right after it takes the lock: give it a moment.
      for (int attempt = 0; attempt < 20 && (holderPid_ = ReadPid(fd)) == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ::close(fd);
      message = "the data folder " + folder.string() + " is in use by another game (" +
                (holderPid_ ? "pid " + std::to_string(holderPid_) : std::string("pid unknown")) +
                "); one game at a time may use a data folder";
      return Status::InUse;
    }
    ::close(fd);
    message = "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
    return Status::Failed;
  }
  if (writable) {
    // Should this fail, only another game's message lacks the pid; the lock holds.
    const std::string pid = std::to_string(::getpid()) + "\n";
    (void)!(::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) >= 0);
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return Status::Held;
}

}  // namespace eng
