/*
 * Swaps an unusable saved value for a sound one without losing the old one. Replace copies the
 * stored value, gets a free name from AsideKey, writes both entries by their type and logs the
 * change.
 */
#include "game/garage/DamagedValues.h"

#include <variant>

#include "engine/core/Log.h"

namespace damaged {
namespace {

eng::Preferences& Store() { return eng::Preferences::Current(); }

// A value as it stands in prefs.json: a number, or a text in quotes.
std::string Shown(const eng::Preferences::Value& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  return "\"" + std::get<std::string>(value) + "\"";
}

void Write(std::string_view key, const eng::Preferences::Value& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    Store().SetInt(key, *number);
  } else {
    Store().SetString(key, std::get<std::string>(value));
  }
}

}  // namespace

std::string AsideKey(std::string_view key) {
  const std::string first = "damaged." + std::string(key);
  std::string aside = first;
  // Counts up to the first free name, so values kept earlier stay: with "damaged.x" and
  // "damaged.x.2" taken, the result is "damaged.x.3".
  for (int n = 2; Store().HasKey(aside); ++n) aside = first + "." + std::to_string(n);
  return aside;
}

void Replace(std::string_view key, std::string_view problem, const eng::Preferences::Value& sound) {
  const auto& all = Store().All();
  const auto it = all.find(key);
  if (it == all.end()) return;
  const eng::Preferences::Value stored = it->second;  // the store changes below
  const std::string aside = AsideKey(key);
  // Written before the key is overwritten, so the store holds the old value at every moment.
  Write(aside, stored);
  Write(key, sound);
  eng::Log::Error("Saved progress: " + std::string(key) + " = " + Shown(stored) + " " +
                  std::string(problem) + "; kept aside as \"" + aside +
                  "\"; the game goes on with " + Shown(sound));
}

}  // namespace damaged
