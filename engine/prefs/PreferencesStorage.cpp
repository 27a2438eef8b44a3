// The preference store kept in a PreferencesStorage instead of a file: the same text, the
// same recovery of a damaged text, without the backup that a file's atomic replace needs.

#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsFileFormat.h"

namespace eng {

bool Preferences::OpenStorage(std::unique_ptr<PreferencesStorage> storage) {
  file_.reset();
  storage_.reset();
  values_.clear();
  dirty_ = false;
  writeFailing_ = false;

  const std::string where = storage->Describe();
  std::optional<std::string> text;
  std::string error;
  if (!storage->Load(text, error)) {
    Log::Error("Preferences: cannot read " + where + ": " + error +
               "; preferences are kept in memory only");
    return false;
  }
  if (!text) {  // the first start
    storage_ = std::move(storage);
    return true;
  }
  prefsfile::ParsedText parsed = prefsfile::Parse(*text);
  values_ = std::move(parsed.values);
  if (parsed.Good()) {
    storage_ = std::move(storage);
    return true;
  }

  std::string report = "Preferences: " + where + " is damaged (" + parsed.problem + ")";
  // The damaged text keeps its bytes under another name: the player's progress may be in it.
  const std::string aside = storage->KeepAside(*text, error);
  if (aside.empty()) {
    // Saving now would replace a damaged text that could not be kept: stay in memory.
    Log::Error(report + "; " + error + "; preferences are kept in memory only");
    return false;
  }
  report += "; kept aside as " + aside;
  if (!parsed.isObject) {
    report += "; starting with empty preferences";
  } else {
    report += "; loaded its other keys";
    for (const auto& key : parsed.badKeys) report += "; \"" + key + "\" left out";
  }
  Log::Error(report);

  // Put a good text back in place at once rather than at the first change.
  storage_ = std::move(storage);
  dirty_ = true;
  Flush();
  return true;
}

bool Preferences::SaveToStorage() {
  std::string error;
  if (!storage_->Save(prefsfile::Format(values_), error)) {
    // Once per run of failures: the engine retries every frame.
    if (!writeFailing_) {
      Log::Error("Preferences: cannot save to " + storage_->Describe() + ": " + error +
                 "; the changes stay pending");
    }
    writeFailing_ = true;
    return false;
  }
  if (writeFailing_) Log::Info("Preferences: saved to " + storage_->Describe() + " again");
  writeFailing_ = false;
  dirty_ = false;
  return true;
}

}  // namespace eng
