#include "engine/prefs/Preferences.h"

namespace eng {
namespace {
Preferences* currentStore = nullptr;
}

Preferences::~Preferences() {
  if (currentStore == this) currentStore = nullptr;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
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

}  // namespace eng
