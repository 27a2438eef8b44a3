// Fuzzes opening a data folder whose prefs.json and prefs.json.bak hold any bytes (or are
// missing): the store always opens, no byte of a file it could not use is lost (each such
// file is kept aside whole), and the folder it leaves opens again cleanly to the same values.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsFileFormat.h"

namespace {

namespace fs = std::filesystem;

// In memory where there is a tmpfs: a save syncs to the disk three times.
fs::path Folder() {
  static const fs::path folder =
      (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
      ("zx-data-folder-fuzz-" + std::to_string(::getpid()));
  return folder;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& file, const std::optional<std::string>& text) {
  if (text) std::ofstream(file, std::ios::binary) << *text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::optional<std::string> main, backup;
  if (input.ConsumeBool()) main = input.ConsumeRandomLengthString();
  if (input.ConsumeBool()) backup = input.ConsumeRemainingBytesAsString();

  const fs::path folder = Folder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  Write(folder / "prefs.json", main);
  Write(folder / "prefs.json.bak", backup);

  eng::LogCapture quiet;
  eng::prefsfile::Values opened;
  {
    eng::Preferences store;
    if (!store.OpenFolder(folder) || !store.SaveProblem().empty()) std::abort();
    opened = store.All();
  }
  // Every file the store found is still there, byte for byte, under some name.
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folder)) kept.push_back(Read(entry.path()));
  for (const auto& original : {main, backup}) {
    if (original && std::find(kept.begin(), kept.end(), *original) == kept.end()) std::abort();
  }
  // What it left opens again with no complaint, to the same values.
  eng::LogCapture again;
  eng::Preferences store;
  if (!store.OpenFolder(folder) || store.All() != opened) std::abort();
  if (again.Count(eng::LogLevel::Error) != 0) std::abort();
  return 0;
}
