#include "platform/ServiceFiles.h"

#include <cstdio>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "platform/StandInReset.h"

namespace plat {
namespace {

std::set<std::string>& FailingFiles() {
  static std::set<std::string> files;
  return files;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{[] { FailingFiles().clear(); }};

}  // namespace

std::filesystem::path ServiceFilePath(std::string_view fileName) {
  return eng::Application::PersistentDataPath() / std::string(fileName);
}

void AppendServiceLine(const std::filesystem::path& file, std::string_view line) {
  // A failure to create the folder is not reported here; the open below then fails and counts as
  // the failed write.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  bool written = false;
  if (std::FILE* out = std::fopen(file.c_str(), "ab")) {
    written = std::fwrite(line.data(), 1, line.size(), out) == line.size() &&
              std::fputc('\n', out) != EOF;
    // Closing flushes the buffer, so a full disk may show only here. fclose stands first so that
    // the file is closed even after a failed write.
    written = std::fclose(out) == 0 && written;
  }
  const std::string key = file.string();
  // insert() gives true only for a path not yet in the set: the first failure is logged, repeats
  // are silent, and a success re-arms the message.
  if (written) {
    FailingFiles().erase(key);
  } else if (FailingFiles().insert(key).second) {
    eng::Log::Error("Could not append to '" + key + "'; its records are lost until it can be");
  }
}

void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::string error;
  if (!eng::durable::ReplaceFile(file, content, error)) {
    throw std::runtime_error("Could not replace '" + file.string() + "': " + error);
  }
}

}  // namespace plat
