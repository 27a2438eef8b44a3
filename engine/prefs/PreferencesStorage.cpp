// The preference store kept in a PreferencesStorage instead of a file: the same text, the
// same recovery of a damaged text, without the backup that a file's atomic replace needs.

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/DurableFile.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsFileFormat.h"

namespace eng {
namespace {

// The longest start of `text` within `limit` bytes that ends on a whole UTF-8 sequence.
std::string WholeCharactersWithin(const std::string& text, std::size_t limit) {
  std::size_t end = std::min(limit, text.size());
  // Step back over continuation bytes (10xxxxxx) to the start of the cut sequence.
  if (end < text.size()) {
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  }
  return text.substr(0, end);
}

}  // namespace

bool Preferences::OpenStorage(std::unique_ptr<PreferencesStorage> storage) {
  Reset();
  const std::string where = storage->Describe();
  std::optional<std::string> text;
  std::string error;
  if (!storage->Load(text, error)) {
    KeptInMemory("cannot read " + where + ": " + error,
                 "Preferences: cannot read " + where + ": " + error);
    return false;
  }
  if (!text) {  // the first start
    storage_ = std::move(storage);
    return true;
  }
  const bool tooLarge = text->size() > kMaxTextBytes;
  prefsfile::ParsedText parsed;
  if (tooLarge) {
    parsed.problem = "larger than " + durable::SizeText(kMaxTextBytes);
  } else {
    parsed = prefsfile::Parse(*text);
  }
  values_ = std::move(parsed.values);
  if (parsed.Good()) {
    storage_ = std::move(storage);
    return true;
  }

  std::string report = "Preferences: " + where + " is damaged (" + parsed.problem + ")";
  // The damaged text keeps its bytes under another name: the player's progress may be in
  // it. A text too large to be ours keeps its start only: a whole copy would not fit
  // beside it in the storage's quota.
  const std::string kept = tooLarge ? WholeCharactersWithin(*text, kMaxTextBytes) : *text;
  const std::string aside = storage->KeepAside(kept, error);
  if (aside.empty()) {
    // Saving now would replace a damaged text that could not be kept: stay in memory.
    KeptInMemory("cannot keep the damaged " + where + " aside: " + error, report + "; " + error);
    return false;
  }
  if (tooLarge) {
    report += "; its first " + std::to_string(kept.size()) + " of " + std::to_string(text->size()) +
              " bytes kept aside as " + aside + ", the rest dropped";
  } else {
    report += "; kept aside as " + aside;
  }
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
  const std::string text = prefsfile::Format(values_);
  std::string error;
  if (text.size() > kMaxTextBytes) {
    error = "the preferences have grown past " + durable::SizeText(kMaxTextBytes);
  } else if (storage_->Save(text, error)) {
    SavingWorks();
    dirty_ = false;
    return true;
  }
  SavingFails(error, "Preferences: cannot save to " + storage_->Describe() + ": " + error +
                         "; the changes stay pending");
  return false;
}

}  // namespace eng
