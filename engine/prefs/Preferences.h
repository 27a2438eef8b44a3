#pragma once
// The preference store: 32-bit integers and texts under text keys.
//
// Reads of an absent key give the caller's fallback (0 and the empty text by default).
// Changes are kept in memory at once and written to the backing file by Flush(), which
// the engine calls at the end of every frame in which something changed, and at pause
// and quit. Without a backing file the store lives in memory only (tests). Instead of a
// file the store can live in a PreferencesStorage (the browser: the page's local storage).
//
// When the progress cannot be saved (the folder or file cannot be used, a write fails)
// SaveProblem() says why, for the player to see, until a write succeeds again.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// Somewhere other than a file to keep the store's text between runs: the browser program
// keeps it in the page's local storage (web/LocalStoragePreferences.cpp). The text is the
// same as prefs.json's.
class PreferencesStorage {
 public:
  virtual ~PreferencesStorage() = default;
  // Where the text lives, for the log.
  virtual std::string Describe() const = 0;
  // Fills `text` with the text saved last, or none when nothing was ever saved. False, with
  // the reason, when the storage cannot be read at all.
  virtual bool Load(std::optional<std::string>& text, std::string& error) = 0;
  // Replaces the saved text as a whole, in one step. False, with the reason, when it did not.
  virtual bool Save(const std::string& text, std::string& error) = 0;
  // Keeps a damaged `text` under a name of its own that nothing reads back, and returns that
  // name; empty, with the reason, when it could not.
  virtual std::string KeepAside(const std::string& text, std::string& error) = 0;
};

class Preferences {
 public:
  using Value = std::variant<std::int32_t, std::string>;

  // The largest text the store reads or writes (prefs.json, the browser's stored text):
  // a bigger one is no file of ours and is treated as damaged.
  static constexpr std::size_t kMaxTextBytes = 1024 * 1024;

  // An in-memory store with no backing file.
  Preferences() = default;
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;
  ~Preferences();

  // Opens (or creates) "prefs.json" in `folder` and loads it, replacing the store's contents.
  // The file is one JSON object of integers (JSON numbers) and texts (JSON strings). A file
  // that is not such an object (garbage, truncated, empty, missing, not a regular file,
  // larger than kMaxTextBytes) falls back to "prefs.json.bak". A bad value inside an
  // object (a fraction, a number beyond 32 bits, true, null, a list) loses only its own
  // key, which then comes from the backup if the backup has it. Damaged files are kept
  // aside as "prefs.json.damaged-<UTC time>", the recovery is logged as an error and
  // written back at once.
  // A file the system will not let us read (permission, I/O error) is no damage: nothing
  // is moved, no backup is loaded, and the store runs in memory without saving over it.
  // Returns false, with SaveProblem() saying why, when the store stays in memory like
  // that (also when the folder cannot be used at all, or a damaged file cannot be kept).
  bool OpenFolder(const std::filesystem::path& folder);

  // Opens the store in `storage` instead of a file and loads its text as OpenFolder loads
  // prefs.json. The storage replaces its text in one step, so it keeps no backup: a text that
  // is no such object is kept aside and the store starts empty; a bad value loses its key.
  // A damaged text is kept aside (KeepAside), logged as an error and saved back at once.
  // Returns false when the storage cannot be read, or a damaged text cannot be kept aside;
  // the store then stays in memory (with what could be read) and never saves there.
  bool OpenStorage(std::unique_ptr<PreferencesStorage> storage);

  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Every key with its value, in key order.
  const std::map<std::string, Value, std::less<>>& All() const { return values_; }

  // Writes the store to its file if anything changed since the last write, by an atomic
  // replace that keeps the previous file as "prefs.json.bak" (or saves it to its storage).
  // Returns false when the changes could not be saved: the write failed, or the store was
  // left in memory by a failed open (logged as an error once per run of failures, and the
  // recovery at the same level; the changes stay pending).
  bool Flush();
  bool HasPendingChanges() const { return dirty_; }
  // Why progress is not being saved at the moment ("cannot write ...: No space left on
  // device"); empty while saving works (or for a store meant to live in memory).
  const std::string& SaveProblem() const { return saveProblem_; }
  const std::optional<std::filesystem::path>& FilePath() const { return file_; }

  // The store the game's saved-progress code reads and writes. The application installs
  // it at start-up; tests install their own.
  static Preferences& Current();
  static void SetCurrent(Preferences* store);

 private:
  bool SaveToStorage();

  std::map<std::string, Value, std::less<>> values_;
  std::optional<std::filesystem::path> file_;
  std::unique_ptr<PreferencesStorage> storage_;  // instead of file_
  // The store was opened and every write since has worked; otherwise why not.
  void SavingWorks();
  void SavingFails(std::string problem, const std::string& logLine);
  void KeptInMemory(std::string problem, const std::string& logLine);
  void Reset();

  bool dirty_ = false;
  std::string saveProblem_;
};

}  // namespace eng
