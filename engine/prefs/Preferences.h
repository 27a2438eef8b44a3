#pragma once
// The preference store: 32-bit integers and texts under text keys.
//
// Reads of an absent key give the caller's fallback (0 and the empty text by default).
// Changes are kept in memory at once and written to the backing file by Flush(), which
// the engine calls at the end of every frame in which something changed, and at pause
// and quit. Without a backing file the store lives in memory only (tests).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Preferences {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  // An in-memory store with no backing file.
  Preferences() = default;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  ~Preferences();

  // Opens (or creates) "prefs.json" in `folder` and loads it, replacing the store's contents.
  // The file is one JSON object of integers (JSON numbers) and texts (JSON strings). A file
  // that is not such an object (garbage, truncated, empty, missing) falls back to
  // "prefs.json.bak". A bad value inside an object (a fraction, a number beyond 32 bits,
  // true, null, a list) loses only its own key, which then comes from the backup if the
  // backup has it. Damaged files are kept aside as "prefs.json.damaged-<UTC time>", the
  // recovery is logged as an error and written back at once. Returns false only when the
  // folder cannot be used at all (the store then stays in memory).
  bool OpenFolder(const std::filesystem::path& folder);

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Every key with its value, in key order.
  const std::map<std::string, Value, std::less<>>& All() const { return values_; }

  // Writes the store to its file if anything changed since the last write, by an atomic
  // replace that keeps the previous file as "prefs.json.bak". Returns false when the write
  // failed (logged once per run of failures; the changes stay pending).
  bool Flush();
  bool HasPendingChanges() const { return dirty_; }
  const std::optional<std::filesystem::path>& FilePath() const { return file_; }

  // The store the game's saved-progress code reads and writes. The application installs
  // it at start-up; tests install their own.
  static Preferences& Current();
  static void SetCurrent(Preferences* store);

 private:
  std::map<std::string, Value, std::less<>> values_;
  std::optional<std::filesystem::path> file_;
  bool dirty_ = false;
  bool writeFailing_ = false;
};

}  // namespace eng
