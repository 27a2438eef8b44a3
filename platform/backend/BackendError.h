#pragma once
// The cloud backend client's own error type: what its services raise, with a numeric code.

#include <stdexcept>
#include <string>

namespace plat {

// The name the backend goes by in messages.
inline constexpr const char* kBackendName = "Cloud backend";

class BackendError : public std::runtime_error {
 public:
  BackendError(int errorCode, const std::string& message)
      : std::runtime_error(message), errorCode_(errorCode) {}
  int ErrorCode() const { return errorCode_; }

 private:
  int errorCode_;
};

// Codes of the remote configuration service.
enum RemoteConfigErrorCode : int {
  kRemoteConfigFetchFailed = 1,     // the values could not be read
  kRemoteConfigMalformed = 2,       // the values are not an object of key -> text
  kRemoteConfigInternal = 3,        // any other failure of the service
};

}  // namespace plat
