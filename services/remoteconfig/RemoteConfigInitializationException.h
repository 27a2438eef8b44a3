#pragma once
// The error of a failed remote configuration start-up step, keeping the error that made
// it fail as its inner error.

#include <exception>
#include <stdexcept>
#include <string>

#include "services/remoteconfig/RemoteConfigInitializationStep.h"

namespace Vantorel::RemoteConfig {

class RemoteConfigInitializationException : public std::runtime_error {
 public:
  RemoteConfigInitializationException(RemoteConfigInitializationStep step,
                                      std::exception_ptr innerException);

  // "Failed to initialize: step 'Fetch'", followed by "; Cloud backend error code: 2"
  // when the inner error is the backend's own error type.
  static std::string CreateMessage(RemoteConfigInitializationStep step,
                                   const std::exception_ptr& innerException);

  RemoteConfigInitializationStep Step() const { return step_; }
  const std::exception_ptr& InnerException() const { return innerException_; }

 private:
  RemoteConfigInitializationStep step_;
  std::exception_ptr innerException_;
};

}  // namespace Vantorel::RemoteConfig
