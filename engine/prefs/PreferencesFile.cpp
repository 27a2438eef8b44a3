// The preference store's backing file: loading with recovery, and the atomic write.
//
// On disk: "prefs.json" holds the store, "prefs.json.bak" the file as it was before the
// last write. A write goes: a fresh temporary file "prefs.json.tmp-<pid>-<n>" (synced) ->
// "prefs.json.bak" becomes the current prefs.json (a hard link under a fresh name renamed
// over it) -> the temporary file renamed over prefs.json -> folder synced. Whatever step a
// kill interrupts, prefs.json is a complete good file (the old or the new one) and so is
// the backup (the one before, or the old one).

#include <unistd.h>

#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsFileFormat.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using durable::ReadResult;

fs::path WithSuffix(const fs::path& file, const char* suffix) { return file.string() + suffix; }

// One of the two files, as found when the store opens.
struct FoundFile {
  fs::path path;
  ReadResult read = ReadResult::Missing;
  prefsfile::ParsedText content;
  std::string problem;

  bool Missing() const { return read == ReadResult::Missing; }
  // There, but not ours to judge: the system would not let us read it.
  bool Unreadable() const { return read == ReadResult::Unreadable; }
  bool Good() const { return read == ReadResult::Ok && content.Good(); }
  bool Damaged() const { return !Missing() && !Unreadable() && !Good(); }
};

FoundFile Inspect(const fs::path& path) {
  FoundFile found;
  found.path = path;
  std::string text;
  found.read = durable::ReadRegularFile(path, Preferences::kMaxTextBytes, text, found.problem);
  if (found.read == ReadResult::Ok) {
    found.content = prefsfile::Parse(text);
    found.problem = found.content.problem;
  }
  return found;
}

// What to start from when prefs.json is not good: its readable keys if it is an object at
// all, a bad value's key from the backup where the backup has it; else whatever the backup
// holds. Returns a note for the log on what was loaded.
std::string Recover(const FoundFile& main, const FoundFile& backup, prefsfile::Values& values) {
  const prefsfile::Values& fromBackup = backup.content.values;
  if (!main.content.isObject) {
    values = fromBackup;
    if (backup.Good()) return "loaded " + backup.path.filename().string();
    if (!values.empty()) return "loaded the readable keys of " + backup.path.filename().string();
    return "starting with empty preferences";
  }
  values = main.content.values;
  std::string note = "loaded its other keys";
  for (const auto& key : main.content.badKeys) {
    auto it = fromBackup.find(key);
    if (it != fromBackup.end()) {
      values.insert(*it);
      note += "; \"" + key + "\" from " + backup.path.filename().string();
    } else {
      note += "; \"" + key + "\" left out (the backup has no good value for it)";
    }
  }
  return note;
}

}  // namespace

bool Preferences::OpenFolder(const fs::path& folder) {
  Reset();
  std::error_code error, ignored;
  fs::create_directories(folder, error);
  if (!fs::is_directory(folder, ignored)) {
    const std::string why = "cannot use the folder " + folder.string() +
                            (error ? ": " + error.message() : std::string(": not a folder"));
    KeptInMemory(why, "Preferences: " + why);
    return false;
  }
  const fs::path file = folder / "prefs.json";

  FoundFile main = Inspect(file);
  if (main.Unreadable()) {
    // Not damage: another user's file, a disk error. Loading the backup would roll the
    // progress back, saving would replace a file we could not even read.
    KeptInMemory(main.problem, "Preferences: " + main.problem + "; it is left as it is");
    return false;
  }
  if (main.Good()) {
    values_ = std::move(main.content.values);
    file_ = file;
    return true;
  }
  FoundFile backup = Inspect(WithSuffix(file, ".bak"));
  if (main.Missing() && backup.Missing()) {  // the first start
    file_ = file;
    return true;
  }

  std::string report = "Preferences: " + file.string() +
                       (main.Missing() ? " is missing" : " is damaged (" + main.problem + ")");
  if (backup.Unreadable()) {
    // The next write would replace the backup that we could not read.
    Recover(main, FoundFile{}, values_);
    KeptInMemory(backup.problem, report + "; " + backup.problem);
    return false;
  }
  // Damaged files keep their bytes under a new name: the player's progress may be in them.
  for (const FoundFile* found : {&main, &backup}) {
    if (!found->Damaged()) continue;
    if (found == &backup) report += "; its backup is damaged too (" + backup.problem + ")";
    std::string moveError;
    fs::path aside = durable::MoveAside(found->path, "damaged", moveError);
    if (aside.empty()) {
      // Writing now would replace a damaged file that could not be kept: stay in memory.
      Recover(main, backup, values_);
      KeptInMemory("cannot keep the damaged " + found->path.string() + " aside: " + moveError,
                   report + "; " + moveError);
      return false;
    }
    report += "; kept aside as " + aside.filename().string();
  }
  report += "; " + Recover(main, backup, values_);
  Log::Error(report);

  // Put a good prefs.json back in place at once rather than at the first change.
  file_ = file;
  dirty_ = true;
  Flush();
  return true;
}

bool Preferences::Flush() {
  if (!dirty_) return true;
  if (storage_) return SaveToStorage();
  if (!file_) {
    // A store meant for memory has nowhere to write; one left there by a failed open has
    // changes that are not saved.
    if (saveProblem_.empty()) dirty_ = false;
    return !dirty_;
  }
  const fs::path& file = *file_;
  const std::string text = prefsfile::Format(values_);
  std::string error;
  fs::path temporary;
  bool noCurrentFile = false;
  bool written = false;
  if (text.size() > kMaxTextBytes) {
    error = "the preferences have grown past " + durable::SizeText(kMaxTextBytes);
  } else if (durable::WriteTemporary(file, text, temporary, error)) {
    written = durable::SnapshotFile(file, WithSuffix(file, ".bak"), noCurrentFile, error) &&
              durable::Rename(temporary, file, error);
    if (!written) ::unlink(temporary.c_str());
    written = written && durable::SyncFolder(file.parent_path(), error);
  }
  if (!written) {
    SavingFails(error, "Preferences: cannot save " + file.string() + ": " + error +
                           "; the changes stay pending");
    return false;
  }
  SavingWorks();
  dirty_ = false;
  return true;
}

}  // namespace eng
