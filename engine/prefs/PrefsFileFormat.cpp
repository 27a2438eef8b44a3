#include "engine/prefs/PrefsFileFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/prefs/LoneSurrogates.h"

namespace eng::prefsfile {
namespace {

using Json = nlohmann::json;
using Int = std::int32_t;

std::optional<Int> AsInt32(const Json& value) {
  constexpr auto kMin = std::numeric_limits<Int>::min();
  constexpr auto kMax = std::numeric_limits<Int>::max();
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<Int>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<Int>(number);
  } else if (value.is_number_float()) {
    double number = value.get<double>();
    if (std::isfinite(number) && std::trunc(number) == number && number >= kMin && number <= kMax)
      return static_cast<Int>(number);
  }
  return std::nullopt;
}

// A block of private-use characters that no key or text of `values` holds.
std::optional<char32_t> FreeBlockOf(const Values& values) {
  std::string all;
  for (const auto& [key, value] : values) {
    all += key;
    all += '\n';
    if (const auto* text = std::get_if<std::string>(&value)) all += *text;
    all += '\n';
  }
  return lonesurrogates::FreeBlock(all);
}

}  // namespace

ParsedText Parse(std::string_view text) {
  // Lone surrogates (the browser's storage may hold them) hide from the JSON reader.
  std::optional<char32_t> block;
  std::string hidden;
  if (lonesurrogates::Holds(text) && (block = lonesurrogates::FreeBlock(text))) {
    hidden = lonesurrogates::Hide(text, *block);
    text = hidden;
  }
  const auto restored = [&](const std::string& s) {
    return block ? lonesurrogates::Restore(s, *block) : s;
  };

  ParsedText parsed;
  // From a std::string, as the game's other JSON texts are read: one JSON reader in the
  // browser's download instead of two.
  const std::string json(text);
  Json root = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    parsed.problem = text.empty() ? "the file is empty" : "not valid JSON (damaged or truncated)";
    return parsed;
  }
  if (!root.is_object()) {
    parsed.problem = std::string("a JSON ") + root.type_name() + " instead of an object";
    return parsed;
  }
  parsed.isObject = true;
  for (const auto& [key, value] : root.items()) {
    if (value.is_string()) {
      parsed.values.emplace(restored(key), restored(value.get<std::string>()));
    } else if (auto number = AsInt32(value)) {
      parsed.values.emplace(restored(key), *number);
    } else {
      parsed.badKeys.push_back(restored(key));
    }
  }
  if (!parsed.badKeys.empty()) {
    parsed.problem = "bad values (neither a text nor a 32-bit integer) under";
    for (const auto& key : parsed.badKeys) parsed.problem += " \"" + key + "\"";
  }
  return parsed;
}

std::string Format(const Values& values) {
  // Lone surrogates hide from the JSON writer behind characters that no text holds.
  bool surrogates = false;
  for (const auto& [key, value] : values) {
    const auto* text = std::get_if<std::string>(&value);
    surrogates = surrogates || lonesurrogates::Holds(key) || (text && lonesurrogates::Holds(*text));
  }
  const std::optional<char32_t> block = surrogates ? FreeBlockOf(values) : std::nullopt;
  const auto hidden = [&](const std::string& s) {
    return block ? lonesurrogates::Hide(s, *block) : s;
  };

  Json root = Json::object();
  for (const auto& [key, value] : values) {
    if (const auto* number = std::get_if<Int>(&value)) {
      root[hidden(key)] = *number;
    } else {
      root[hidden(key)] = hidden(std::get<std::string>(value));
    }
  }
  // Texts that are not UTF-8 (the game writes none) get U+FFFD for their bad bytes rather
  // than failing the write.
  const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  return block ? lonesurrogates::Restore(text, *block) : text;
}

}  // namespace eng::prefsfile
