// Fuzzes the scenario script reader: any text either reads as commands or is refused with
// one "NAME:LINE: ..." message of bounded length (a bad word is quoted, never echoed whole);
// every wait it accepts stays within a day of frames.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/Quoted.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<zx::Script> script = zx::ParseScript("fuzz.txt", text, error);
  if (!script) {
    if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
    // The message's own words, the line number and at most two quoted words.
    if (error.size() > 300 + 2 * (zx::kMostShown + 32)) std::abort();
    return 0;
  }
  for (const zx::ScriptCommand& command : script->commands) {
    if (command.kind == zx::ScriptCommand::Kind::Wait && command.frames > 86400u * 60u) {
      std::abort();
    }
    if (command.line < 1) std::abort();
  }
  return 0;
}
