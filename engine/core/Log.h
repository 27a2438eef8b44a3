#pragma once
// The engine's debug log: four levels, echoed to stderr, and capturable by tests and by
// the scenario runner's dump.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class LogCapture;

// The message of the error being handled (inside a catch block): what() of a
// std::exception, else a note that it is none.
std::string DescribeCurrentError();

class Log {
 public:
  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Lines at this level or above go to stderr (unless a silent capture is active).
  static void SetEchoLevel(LogLevel level);
  static LogLevel EchoLevel();

 private:
  friend class LogCapture;
  static void Attach(LogCapture* capture);
  static void Detach(LogCapture* capture);
};

// Records every line written while it lives. Captures nest; a silent capture (the
// default) also keeps the lines off stderr, so that tests expecting errors stay quiet.
class LogCapture {
 public:
  explicit LogCapture(bool silent = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& Entries() const { return entries_; }
  // Whether some line at `level` contains `text`.
  bool Contains(LogLevel level, std::string_view text) const;
  // How many lines at `level` there are.
  std::size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }
  bool Silent() const { return silent_; }

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
  bool silent_;
};

}  // namespace eng
