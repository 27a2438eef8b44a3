#include "platform/backend/CrashReporting.h"

#include "platform/ServiceFiles.h"
#include "platform/StandInReset.h"

namespace plat {
namespace {

std::vector<std::string>& Written() {
  static std::vector<std::string> lines;
  return lines;
}

// Back to the start in plat::ResetStandIns().
const StandInReset kReset{&CrashReporting::ResetForTests};

}  // namespace

void CrashReporting::Log(std::string_view message) {
  // One record per line: a message's own line breaks would split it.
  std::string line(message);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  AppendServiceLine(ServiceFilePath(kFileName), line);
  Written().push_back(std::move(line));
}

const std::vector<std::string>& CrashReporting::Lines() { return Written(); }
void CrashReporting::ResetForTests() { Written().clear(); }

}  // namespace plat
