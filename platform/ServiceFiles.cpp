#include "platform/ServiceFiles.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace plat {
namespace {

std::set<std::string>& FailingFiles() {
  static std::set<std::string> files;
  return files;
}

}  // namespace

std::filesystem::path ServiceFilePath(std::string_view fileName) {
  return eng::Application::PersistentDataPath() / std::string(fileName);
}

void AppendServiceLine(const std::filesystem::path& file, std::string_view line) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::app);
  if (out) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.put('\n');
    out.flush();
  }
  const std::string key = file.string();
  if (out) {
    FailingFiles().erase(key);
  } else if (FailingFiles().insert(key).second) {
    eng::Log::Error("Could not append to '" + key + "'; its records are lost until it can be");
  }
}

void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, ignored);
      throw std::runtime_error("Could not write '" + temporary.string() + "'");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, ignored);
    throw std::runtime_error("Could not replace '" + file.string() + "': " + error.message());
  }
}

}  // namespace plat
