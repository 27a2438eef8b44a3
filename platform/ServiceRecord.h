#pragma once
// The record of one stand-in: one JSON object per line appended to its file in the
// persistent data folder, and the lines of this run kept for the scenario runner's dump.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace plat {

class ServiceRecord {
 public:
  explicit ServiceRecord(const char* fileName) : fileName_(fileName) {}

  // Appends the record (a failure to write is logged once and the game carries on).
  void Write(const nlohmann::ordered_json& record);
  // The lines written in this run, in order.
  const std::vector<std::string>& Lines() const { return lines_; }
  void Forget() { lines_.clear(); }

 private:
  const char* fileName_;
  std::vector<std::string> lines_;
};

}  // namespace plat
