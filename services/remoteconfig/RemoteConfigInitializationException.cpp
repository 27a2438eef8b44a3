/*
 * Builds the error that a failed start-up step is reported with. The constructor gets its text
 * from CreateMessage, which names the step through ToString and opens the inner error to add the
 * backend's code, if it has one.
 */
#include "services/remoteconfig/RemoteConfigInitializationException.h"

#include "platform/backend/BackendError.h"

namespace Vantorel::RemoteConfig {

const char* ToString(RemoteConfigInitializationStep step) {
  switch (step) {
    case RemoteConfigInitializationStep::SetDefaults: return "SetDefaults";
    case RemoteConfigInitializationStep::Fetch: return "Fetch";
    case RemoteConfigInitializationStep::Activate: return "Activate";
    case RemoteConfigInitializationStep::CacheAllValues: return "CacheAllValues";
    case RemoteConfigInitializationStep::InitializedCallback: return "InitializedCallback";
  }
  // An enumeration holds any 32-bit number; its text form is then the number.
  static std::string number;
  // The string is static so that the returned pointer outlives the call; step 7 gives "7", until
  // the next unnamed step overwrites it.
  number = std::to_string(static_cast<std::int32_t>(step));
  return number.c_str();
}

// The base class is initialised first, so CreateMessage reads innerException before the last
// initialiser moves it away.
RemoteConfigInitializationException::RemoteConfigInitializationException(
    RemoteConfigInitializationStep step, std::exception_ptr innerException)
    : std::runtime_error(CreateMessage(step, innerException)),
      step_(step),
      innerException_(std::move(innerException)) {}

std::string RemoteConfigInitializationException::CreateMessage(
    RemoteConfigInitializationStep step, const std::exception_ptr& innerException) {
  std::string message = std::string("Failed to initialize: step '") + ToString(step) + "'";
  if (innerException) {
    // Rethrowing lets the handlers choose by the type that the exception_ptr holds.
    try {
      std::rethrow_exception(innerException);
    } catch (const plat::BackendError& e) {
      message +=
          std::string("; ") + plat::kBackendName + " error code: " + std::to_string(e.ErrorCode());
    } catch (...) {
      // Other errors add nothing to the message; they stay the inner error.
    }
  }
  return message;
}

}  // namespace Vantorel::RemoteConfig
