#include "platform/ServiceFileStorage.h"

#include <stdexcept>

#include "engine/prefs/DurableFile.h"
#include "platform/ServiceFiles.h"

namespace plat {

bool ServiceFileStorage::Load(std::optional<std::string>& text, std::string& error) {
  std::string read;
  switch (eng::durable::ReadWholeFile(file_, read, error)) {
    case eng::durable::ReadResult::Ok: text = std::move(read); return true;
    case eng::durable::ReadResult::Missing: text.reset(); return true;
    case eng::durable::ReadResult::Failed: return false;
  }
  return false;
}

bool ServiceFileStorage::Save(const std::string& text, std::string& error) {
  try {
    ReplaceFileAtomically(file_, text);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

std::string ServiceFileStorage::KeepAside(const std::string&, std::string& error) {
  return eng::durable::MoveAside(file_, "damaged", error).string();
}

}  // namespace plat
