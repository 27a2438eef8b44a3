#pragma once
// The preference store in the browser: its text (the same as prefs.json's) under one key of
// the page's local storage, saved whole by the store's Flush; a damaged text is kept under
// "<key>.damaged-<UTC time>". The reminders' schedule is kept the same way under a key of its
// own. Only the browser program links it (with web/prefs.js).

#include <memory>
#include <string>

#include "engine/prefs/Preferences.h"

namespace web {

inline constexpr const char* kPrefsStorageKey = "zephyrax.prefs";
inline constexpr const char* kNotificationsStorageKey = "zephyrax.notifications";

class LocalStoragePreferences final : public eng::PreferencesStorage {
 public:
  explicit LocalStoragePreferences(std::string key = kPrefsStorageKey) : key_(std::move(key)) {}

  std::string Describe() const override;
  bool Load(std::optional<std::string>& text, std::string& error) override;
  bool Save(const std::string& text, std::string& error) override;
  std::string KeepAside(const std::string& text, std::string& error) override;

 private:
  std::string key_;
};

}  // namespace web
