#pragma once
// The analytics count file's format: one compact JSON object of counted names to numbers,
// members in the order the names entered the map, each number written so that it reads
// back as the same double. Reading accepts any JSON number, with or without a fraction.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <utility>

namespace Vantorel::Analytics {

// Names to counts (or a property's last value), in the order the names came in, found by
// name through an index: a count file can hold tens of thousands of names.
class EventCountMap {
 public:
  using Entry = std::pair<std::string, double>;

  EventCountMap() = default;
  EventCountMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
  }

  const double* Find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  // Replaces the value of a known name in place; a new name goes last.
  void Set(std::string_view name, double value) {
    const auto it = index_.find(name);
    if (it != index_.end()) {
      entries_[it->second].second = value;
      return;
    }
    entries_.emplace_back(std::string(name), value);
    index_.emplace(entries_.back().first, entries_.size() - 1);
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  bool operator==(const EventCountMap& other) const { return entries_ == other.entries_; }

 private:
  // Looks names up without making a string of each.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
      return std::hash<std::string_view>{}(name);
    }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

// The counts in `text`; none when it is the JSON null. Anything else that is not an object
// of numbers is a plat::FormatError whose message names `fileName` and what is wrong.
std::optional<EventCountMap> ReadCountFile(std::string_view text, const std::string& fileName);

// The file's text. A number that JSON cannot hold (infinite, NaN) is left out, and its
// name added to `skipped`: written, it would make the whole file unreadable.
std::string WriteCountFile(const EventCountMap& counts,
                           std::vector<std::string>* skipped = nullptr);

}  // namespace Vantorel::Analytics
