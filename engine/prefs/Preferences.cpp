/*
 * Keeps the values in an ordered map and sets dirty_ only when a call really changes something, so
 * setting an equal value causes no saving. A non-empty saveProblem_ doubles as the state "saving
 * is failing", which SavingFails and SavingWorks use to log only the first failure and the
 * recovery. Current() hands out the installed store through a pointer that this code does not own.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"

namespace eng {
namespace {
Preferences* currentStore = nullptr;
}

Preferences::~Preferences() {
  // Only the installed store clears the pointer; destroying another one must not uninstall it.
  if (currentStore == this) currentStore = nullptr;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A text under this key also gives the fallback; nothing is converted.
  if (const auto* value = std::get_if<std::int32_t>(&it->second)) return *value;
  return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  if (const auto* value = std::get_if<std::string>(&it->second)) return *value;
  return std::string(fallback);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else if (it->second == Value(value)) {
    return;
  } else {
    it->second = value;
  }
  dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::string(value));
  } else if (const auto* old = std::get_if<std::string>(&it->second); old && *old == value) {
    return;
  } else {
    it->second = std::string(value);
  }
  dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

Preferences& Preferences::Current() {
  // A process without an installed store still works, in memory.
  static Preferences fallbackStore;
  return currentStore ? *currentStore : fallbackStore;
}

void Preferences::SetCurrent(Preferences* store) { currentStore = store; }

void Preferences::Reset() {
  file_.reset();
  storage_.reset();
  values_.clear();
  // Changes not yet written are dropped along with the values.
  dirty_ = false;
  saveProblem_.clear();
}

void Preferences::SavingWorks() {
  // The player was told that progress is not saved: the all-clear is as loud.
  if (!saveProblem_.empty()) {
    Log::Error("Preferences: saving works again (" +
               (file_      ? file_->string()
                : storage_ ? storage_->Describe()
                           : std::string()) +
               "); progress is being saved");
  }
  saveProblem_.clear();
}

void Preferences::SavingFails(std::string problem, const std::string& logLine) {
  // Once per run of failures: the engine retries every frame.
  if (saveProblem_.empty()) Log::Error(logLine);
  // The latest reason replaces the old one without a log line, so SaveProblem() stays current.
  saveProblem_ = std::move(problem);
}

// values_ and dirty_ stay as they are, so the game goes on with what was loaded and changes remain
// pending.
void Preferences::KeptInMemory(std::string problem, const std::string& logLine) {
  file_.reset();
  storage_.reset();
  Log::Error(logLine + "; progress is kept in memory only and not saved");
  saveProblem_ = std::move(problem);
}

}  // namespace eng
