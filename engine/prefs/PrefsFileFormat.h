#pragma once
// The text of the preference file: one JSON object, integers as JSON numbers, texts as JSON
// strings, keys in sorted order. Tools and tests read and write it by hand.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace eng::prefsfile {

using Values = std::map<std::string, Preferences::Value, std::less<>>;

struct ParsedText {
  // False when the text is no JSON object at all: garbage, truncated, empty, an array...
  bool isObject = false;
  // The entries that hold a text or an integer within 32 bits.
  Values values;
  // Keys whose value is anything else: a fraction, a number beyond 32 bits, true, null,
  // an array, an object. A number with an integral value (120.0, 1e3) counts as an integer.
  std::vector<std::string> badKeys;
  // Why the text is not a good file, for the log; empty when it is.
  std::string problem;

  bool Good() const { return isObject && badKeys.empty(); }
};

ParsedText Parse(std::string_view text);

// Pretty-printed, sorted, with a final newline.
std::string Format(const Values& values);

}  // namespace eng::prefsfile
