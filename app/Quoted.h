#pragma once
// A text from the command line or a script, quoted for a message: whole when short, else
// its first kMostShown bytes (cut at a whole UTF-8 character) and how long it was, so that a
// runaway line never floods the terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace zx {

inline constexpr std::size_t kMostShown = 200;

// Quotes are chars, not "\"": g++ 12 misreads a literal before a string once optimised
// (-Wrestrict, a false positive), and every warning stops the build.
inline std::string Quoted(std::string_view text) {
  if (text.size() <= kMostShown) return '"' + std::string(text) + '"';
  std::size_t end = kMostShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return '"' + std::string(text.substr(0, end)) + "...\" (" + std::to_string(text.size()) +
         " bytes)";
}

}  // namespace zx
