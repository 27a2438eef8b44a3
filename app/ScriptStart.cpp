/*
 * Lays a script's start values over session settings that are already filled in, so it must run
 * before the session is built from them. A start line the script lacks leaves its setting as it
 * was. Progress and reminders become callbacks that run later and hold their own copies, so they
 * don't need the script to outlive them.
 */
#include "app/ScriptStart.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>

namespace zx {
namespace {

// A text kept in memory for the run alone, where a store would keep it between runs.
class MemoryStorage final : public eng::PreferencesStorage {
 public:
  MemoryStorage(std::string what, std::string text)
      : what_(std::move(what)), text_(std::move(text)) {}

  std::string Describe() const override { return what_; }
  // Gives the last saved text, or the starting one before any Save; an empty text still counts as
  // present.
  bool Load(std::optional<std::string>& text, std::string& /*error*/) override {
    text = text_;
    return true;
  }
  bool Save(const std::string& text, std::string& /*error*/) override {
    text_ = text;
    return true;
  }
  std::string KeepAside(const std::string& text, std::string& /*error*/) override {
    aside_ = text;
    return what_ + " (damaged, kept in memory)";
  }

 private:
  std::string what_;
  std::string text_;
  std::string aside_;
};

}  // namespace

void StartAsScripted(const Script& script, SessionSettings& settings) {
  if (script.seed) settings.seed = *script.seed;
  if (script.now) settings.now = script.now;
  if (script.onScreen) settings.onScreen = true;
  if (script.prefs) {
    settings.openPreferences = [values = *script.prefs](eng::Preferences& prefs) {
      for (const auto& [key, value] : values) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
          prefs.SetInt(key, *number);
        } else {
          // Anything but an int32 must be a string here, or std::get throws; a third value type
          // would need its own branch.
          prefs.SetString(key, std::get<std::string>(value));
        }
      }
      prefs.Flush();  // a store in memory: nothing is left pending
    };
  }
  if (script.reminders) {
    settings.notificationStorage = [text = *script.reminders] {
      // Each call starts again from the script's text, not from what an earlier storage saved.
      return std::make_unique<MemoryStorage>("the script's reminders", text);
    };
  }
}

}  // namespace zx
