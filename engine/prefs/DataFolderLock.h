#pragma once
// One game per data folder. Two games on one folder would each write the other's progress
// over with their own, so a game holds an advisory lock (flock) on "zephyrax.lock" in the
// folder for as long as it runs, and writes its pid there for the message another game
// gives. The lock goes with the process: a killed game leaves nothing to clean up.

#include <filesystem>
#include <string>

namespace eng {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "zephyrax.lock";

  enum class Status {
    Held,    // this game has the folder
    InUse,   // another game has it; HolderPid() says which, when it could tell
    Failed,  // no lock can be taken here (the folder cannot be made, is read-only...)
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of `folder`, creating the folder and the lock file where missing. For
  // InUse and Failed, `message` says what is wrong, naming the folder (and the holder).
  Status Acquire(const std::filesystem::path& folder, std::string& message);
  // The pid the holder wrote (after InUse); 0 when it could not be read.
  long HolderPid() const { return holderPid_; }

 private:
  int fd_ = -1;
  long holderPid_ = 0;
};

}  // namespace eng
