#pragma once
// The analytics count file's format: one compact JSON object of counted names to numbers,
// members in the order the names entered the map, each number written so that it reads
// back as the same double. Reading accepts any JSON number, with or without a fraction.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <initializer_list>
#include <utility>

namespace Vantorel::Analytics {

// Names to counts (or a property's last value), in the order the names came in. Small
// (one entry per event name), so a list searched in order is all it needs.
class EventCountMap {
 public:
  using Entry = std::pair<std::string, double>;

  EventCountMap() = default;
  EventCountMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
  }

  const double* Find(std::string_view name) const {
    for (const Entry& entry : entries_) {
      if (entry.first == name) return &entry.second;
    }
    return nullptr;
  }
  // Replaces the value of a known name in place; a new name goes last.
  void Set(std::string_view name, double value) {
    for (Entry& entry : entries_) {
      if (entry.first == name) {
        entry.second = value;
        return;
      }
    }
    entries_.emplace_back(std::string(name), value);
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const EventCountMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

// The counts in `text`; none when it is the JSON null. Anything else that is not an object
// of numbers is a plat::FormatError whose message names `fileName` and what is wrong.
std::optional<EventCountMap> ReadCountFile(std::string_view text, const std::string& fileName);

// The file's text. A number that JSON cannot hold (infinite, NaN) is left out, and its
// name added to `skipped`: written, it would make the whole file unreadable.
std::string WriteCountFile(const EventCountMap& counts, std::vector<std::string>* skipped = nullptr);

}  // namespace Vantorel::Analytics
