/*
 * Turns the results and exceptions of the durable-file helpers into the true or false and error
 * text of the storage interface.
 */
#include "platform/ServiceFileStorage.h"

#include <stdexcept>

#include "engine/prefs/DurableFile.h"
#include "platform/ServiceFiles.h"

namespace plat {

namespace {
// A service's file holds a short schedule or list; anything larger is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
}  // namespace

bool ServiceFileStorage::Load(std::optional<std::string>& text, std::string& error) {
  std::string read;
  switch (eng::durable::ReadRegularFile(file_, kMaxFileBytes, read, error)) {
    case eng::durable::ReadResult::Ok: text = std::move(read); return true;
    // A missing file is a success with an empty optional, which tells a first run apart from a
    // file that exists but cannot be read.
    case eng::durable::ReadResult::Missing: text.reset(); return true;
    case eng::durable::ReadResult::Unreadable:
    case eng::durable::ReadResult::Unsuitable: return false;
  }
  return false;
}

bool ServiceFileStorage::Save(const std::string& text, std::string& error) {
  try {
    ReplaceFileAtomically(file_, text);
    return true;
  } catch (const std::exception& e) {
    // ReplaceFileAtomically throws where this interface returns false, so its message is carried
    // over here.
    error = e.what();
    return false;
  }
}

// The text goes unused: the content still lies in the file, and that is what gets renamed.
std::string ServiceFileStorage::KeepAside(const std::string&, std::string& error) {
  return eng::durable::MoveAside(file_, "damaged", error).string();
}

}  // namespace plat
