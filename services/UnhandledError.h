#pragma once
// What becomes of an error that leaves an asynchronous start-up step or a deferred task:
// nobody waits for it, so it is written to the debug log at error level, as the
// application does with any unhandled error, and the frame goes on.

#include <exception>
#include <string>

namespace Vantorel {

// The error's message, followed by " ---> " and the message of its inner error, if any.
std::string DescribeError(const std::exception_ptr& error);
void LogUnhandledError(const std::exception_ptr& error);

}  // namespace Vantorel
