#pragma once
// Where the stand-ins keep their records: files in the application's persistent data
// folder, read at the moment of each call (tests and the runner point it elsewhere).

#include <filesystem>
#include <string>
#include <string_view>

namespace plat {

std::filesystem::path ServiceFilePath(std::string_view fileName);

// Appends one line (a newline is added) to the file, creating it and its folder when
// missing. A failure is logged as an error, once per file until a write succeeds again,
// and the call carries on: a record that cannot be written never stops the game. Through
// C's stdio: C++ streams would bring the browser build all of the standard library's stream
// and locale code, a tenth of its download.
void AppendServiceLine(const std::filesystem::path& file, std::string_view line);

// Writes the whole file through a fresh temporary file of its own (created with O_EXCL and
// O_NOFOLLOW: nothing planted under a temporary name is ever written through) and a rename,
// so that a crash leaves either the old content or the new, never half of it. Throws
// std::runtime_error naming the file when it cannot be written.
void ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content);

}  // namespace plat
