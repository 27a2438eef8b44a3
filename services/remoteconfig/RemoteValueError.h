#pragma once
// A remote configuration value that does not read as the asked kind, with the key it came
// from in its message.

#include <string>
#include <string_view>

#include "platform/ValueErrors.h"

namespace Vantorel::RemoteConfig {

class RemoteValueError : public plat::FormatError {
 public:
  RemoteValueError(std::string_view key, const std::string& problem)
      : plat::FormatError("remote value '" + std::string(key) + "' " + problem), key_(key) {}
  const std::string& Key() const { return key_; }

 private:
  std::string key_;
};

}  // namespace Vantorel::RemoteConfig
