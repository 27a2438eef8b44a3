// Fuzzes the reader of the preference file's text: any bytes either read as an object (its
// good keys, the names of its bad ones) or as no object, never anything else; and what was
// read writes back to a text that reads as exactly the same values, with nothing bad.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/PrefsFileFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace eng::prefsfile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedText parsed = Parse(text);
  if (!parsed.isObject && (!parsed.values.empty() || !parsed.badKeys.empty())) std::abort();
  if (parsed.Good() != parsed.problem.empty()) std::abort();
  const ParsedText again = Parse(Format(parsed.values));
  if (!again.Good() || again.values != parsed.values) std::abort();
  return 0;
}
