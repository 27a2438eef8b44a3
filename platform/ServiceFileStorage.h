#pragma once
// A stand-in's record kept whole in one file of the data folder (read at once, replaced in
// one step), behind the same storage interface that the browser fills from its local
// storage.

#include <filesystem>
#include <string>

#include "engine/prefs/Preferences.h"

namespace plat {

class ServiceFileStorage final : public eng::PreferencesStorage {
 public:
  explicit ServiceFileStorage(std::filesystem::path file) : file_(std::move(file)) {}

  // '\'' rather than "'": g++ 12 misreads a literal before a string (-Wrestrict).
  std::string Describe() const override { return '\'' + file_.string() + '\''; }
  // No file: nothing saved yet.
  bool Load(std::optional<std::string>& text, std::string& error) override;
  bool Save(const std::string& text, std::string& error) override;
  // Renames the file to "<file>.damaged-<UTC time>".
  std::string KeepAside(const std::string& text, std::string& error) override;

 private:
  std::filesystem::path file_;
};

}  // namespace plat
