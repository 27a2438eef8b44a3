#pragma once
// Runs a check as a user who owns none of the test's files, as a player's game would meet
// a file of another user's. Where the tests run as root (who may read anything), the check
// runs in a child process that has become "nobody"; otherwise in this process, as it is.
// The check returns what went wrong, or an empty text when all was as expected.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace zxtest {

inline constexpr uid_t kNobody = 65534;

// Whether the checks run as someone else (false: as the test's own user).
inline bool ChecksRunAsNobody() { return ::geteuid() == 0; }

// Whether permissions can be tried here at all: not under node (the web build's tests),
// whose file system lets its user read everything and which has no fork.
inline bool PermissionsCanBeTried() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

// Hands `path` (and what is below it) to the user the checks run as.
inline void GiveToCheckUser(const std::filesystem::path& path) {
  if (!ChecksRunAsNobody()) return;
  (void)::chown(path.c_str(), kNobody, kNobody);
  std::error_code ignored;
  if (!std::filesystem::is_directory(path, ignored)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
    (void)::lchown(entry.path().c_str(), kNobody, kNobody);
  }
}

inline std::string AsAnotherUser(const std::function<std::string()>& check) {
  if (!ChecksRunAsNobody()) return check();
  int ends[2];
  if (::pipe(ends) != 0) return "cannot make a pipe";
  const pid_t child = ::fork();
  if (child < 0) return "cannot fork";
  if (child == 0) {
    ::close(ends[0]);
    std::string problem;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
      problem = "cannot become nobody";
    } else {
      problem = check();
    }
    (void)!::write(ends[1], problem.data(), problem.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string problem;
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) problem.append(buffer, n);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return "the check's process ended abnormally";
  return problem;
}

}  // namespace zxtest
