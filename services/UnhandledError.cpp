/*
 * Turns a captured exception into one line of text and writes it to the error log, for work such
 * as the ad impression task that has no caller to report to.
 */
#include "services/UnhandledError.h"

#include "engine/core/Log.h"
#include "services/remoteconfig/RemoteConfigInitializationException.h"

namespace Vantorel {

std::string DescribeError(const std::exception_ptr& error) {
  if (!error) return "(no error)";
  try {
    // An exception_ptr cannot be inspected directly, so the error is thrown again and the catch
    // clauses sort it by type.
    std::rethrow_exception(error);
  } catch (const RemoteConfig::RemoteConfigInitializationException& e) {
    return std::string("RemoteConfigInitializationException: ") + e.what() + " ---> " +
           DescribeError(e.InnerException());
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error that is not a std::exception";
  }
}

void LogUnhandledError(const std::exception_ptr& error) {
  eng::Log::Error("Unhandled error: " + DescribeError(error));
}

}  // namespace Vantorel
