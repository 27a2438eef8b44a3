#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the test ends.

#include <filesystem>
#include <random>
#include <string>

namespace zxtest {

class TempDir {
 public:
  TempDir() {
    std::random_device device;
    std::mt19937_64 bits(device());
    path_ = std::filesystem::temp_directory_path() / ("zx-test-" + std::to_string(bits()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace zxtest
