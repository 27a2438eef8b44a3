/*
 * Serialises each record once, so that the file and the list in memory get the same line.
 */
#include "platform/ServiceRecord.h"

#include "platform/ServiceFiles.h"

namespace plat {

void ServiceRecord::Write(const nlohmann::ordered_json& record) {
  using Json = nlohmann::ordered_json;
  // An indent of -1 keeps the object on one line, and the error handler replaces invalid UTF-8
  // where the default would throw.
  std::string line = record.dump(-1, ' ', false, Json::error_handler_t::replace);
  AppendServiceLine(ServiceFilePath(fileName_), line);
  lines_.push_back(std::move(line));
}

}  // namespace plat
