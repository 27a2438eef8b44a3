/*
 * Sends each log message to every attached capture, then to stderr unless a capture silences it or
 * its level is below the echo level. Captures attach themselves on construction and detach on
 * destruction, so they record only what is written during their lifetime. Both paths share one
 * process-wide state.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace eng {
namespace {

struct LogState {
  LogLevel echoLevel = LogLevel::Info;
  std::vector<LogCapture*> captures;
};

// Built on first call, so logging works even from another file's static initializers.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// Rethrows the exception being handled to learn its type, so call it only inside a catch block:
// with none active, `throw;` terminates the program.
std::string DescribeCurrentError() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an error that is not a std::exception";
  }
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  bool silenced = false;
  // No early exit: a silent capture stops the echo, not the recording by later captures. The echo
  // level doesn't filter captures either.
  for (LogCapture* capture : state.captures) {
    capture->entries_.push_back(LogEntry{level, std::string(message)});
    silenced = silenced || capture->silent_;
  }
  if (!silenced && level >= state.echoLevel) {
    // The precision bounds the read, as a string_view needn't end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
}

void Log::SetEchoLevel(LogLevel level) { State().echoLevel = level; }
LogLevel Log::EchoLevel() { return State().echoLevel; }

void Log::Attach(LogCapture* capture) { State().captures.push_back(capture); }

void Log::Detach(LogCapture* capture) {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), capture), captures.end());
}

LogCapture::LogCapture(bool silent) : silent_(silent) { Log::Attach(this); }
LogCapture::~LogCapture() { Log::Detach(this); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace eng
