#pragma once
// How often each analytics event has been logged on this installation (and the last value
// of each tracked property), kept in one small JSON file, and which combo rules those
// counts now meet. Main thread only.
//
// Changes schedule one deferred write: any number of them in one chain of calls lead to a
// single write on the next frame, holding the counts of that moment.

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/analytics/ComboRules.h"
#include "services/analytics/CountFile.h"
#include "services/analytics/TrackedProperty.h"

namespace Vantorel::Analytics {

class EventComboTracker;

// The combos, in rule order, that have not been reported yet and whose requirements the
// counts meet. Lazy: each step of the walk reads the counts of that moment, so a combo
// counted while the caller walks is seen by the combos examined after it.
class FinishedComboWalk {
 public:
  class Iterator {
   public:
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    const std::string& operator*() const { return rules_->combos[index_].name; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const;

   private:
    friend class FinishedComboWalk;
    Iterator(const EventComboTracker* tracker, std::shared_ptr<const ComboRules> rules,
             std::size_t index);
    const EventComboTracker* tracker_ = nullptr;
    std::shared_ptr<const ComboRules> rules_;  // held: new rules mid-walk do not pull the rug
    std::size_t index_ = 0;
  };

  Iterator begin() const;
  std::default_sentinel_t end() const { return {}; }

 private:
  friend class EventComboTracker;
  FinishedComboWalk(const EventComboTracker& tracker, std::shared_ptr<const ComboRules> rules)
      : tracker_(&tracker), rules_(std::move(rules)) {}
  const EventComboTracker* tracker_;
  std::shared_ptr<const ComboRules> rules_;
};

class EventComboTracker {
 public:
  // The count file's name in the persistent data folder.
  static constexpr const char* kSaveFileName = "Vantorel.Analytics.eventCount.data";
  // The largest count file read (some 50,000 names): a larger one is taken for damaged.
  static constexpr std::size_t kMostFileBytes = 1024 * 1024;

  // Empty counts, no file, no rules.
  EventComboTracker();
  // Empty counts, then Load() from `saveFilePath`.
  explicit EventComboTracker(std::string saveFilePath);
  // A copy of `initialCount`, no file.
  explicit EventComboTracker(const EventCountMap& initialCount);
  ~EventComboTracker();
  EventComboTracker(const EventComboTracker&) = delete;
  EventComboTracker& operator=(const EventComboTracker&) = delete;

  // The combo rules; none until set.
  const ComboRules* KnownCombos() const { return knownCombos_.get(); }
  void SetKnownCombos(std::optional<ComboRules> rules);

  // The count file; empty means the counts are never loaded or saved.
  const std::string& SaveFilePath() const { return saveFilePath_; }
  void SetSaveFilePath(std::string path) { saveFilePath_ = std::move(path); }

  // The counts and property values, read-only.
  const EventCountMap& EventCount() const { return _eventCount; }

  // Reads the count file: its counts replace the ones in memory; no file (or no path)
  // gives empty counts. A file that cannot be read, is not a regular file of at most
  // kMostFileBytes, or is not an object of numbers, is logged once as an error naming it,
  // moved aside (".damaged", ".damaged-2", ...) so that the next save does not destroy it,
  // and leaves the counts as they were.
  void Load();
  // Schedules one deferred write (nothing when one is pending or there is no path).
  void Save();
  // Writes the count file now (nothing without a path). Throws when it cannot be written.
  void SaveImmediate();
  // Makes the deferred write now, if one is pending (the application pauses or quits, and
  // may never see the next frame). A failed write is logged.
  void FlushPendingSave();
  bool IsSaveScheduled() const { return _isSaveScheduled; }

  // The stored amount, or 0 for a name never stored.
  double GetCount(std::string_view eventName) const;
  // GetCount(eventName) + 1, then Save().
  void IncrementCount(std::string_view eventName);
  double GetPropertyValue(TrackedProperty property) const;
  // Stores `value` (replacing, not adding), then Save().
  void SetPropertyValue(TrackedProperty property, double value);

  FinishedComboWalk GetFinishedCombos() const;
  void MarkComboAsFinished(std::string_view comboName) { IncrementCount(comboName); }

  // Hands every combo that the counts finish to `report`, lowest rule first, until none is
  // left. `report` counts the combo (which marks it reported), and what it counts may
  // finish further combos, which follow: the order of a walk that starts again from the
  // first rule after every report, found in time near the number of rules and
  // requirements rather than its square, and without one nested call per link of a chain.
  // Called again from inside `report`, it returns at once (the running call goes on).
  void ReportFinishedCombos(const std::function<void(const std::string&)>& report);

  // Removes every count; schedules no save.
  void Clear() { _eventCount.clear(); }

 private:
  friend class FinishedComboWalk;
  class Search;
  struct IndexedRules;
  // Whether the counts meet every requirement of a combo not reported yet.
  bool IsFinished(const ComboRule& combo) const;
  // The index of the first finished combo at or after `from`, or the rule count.
  std::size_t NextFinished(const ComboRules& rules, std::size_t from) const;
  void Store(std::string_view name, double value);

  std::shared_ptr<const IndexedRules> indexed_;
  std::shared_ptr<const ComboRules> knownCombos_;  // indexed_'s rules
  Search* search_ = nullptr;                       // the ReportFinishedCombos under way
  std::string saveFilePath_;
  EventCountMap _eventCount;
  bool _isSaveScheduled = false;
  // Deferred writes reach the tracker through this, and find it gone if it was destroyed.
  std::shared_ptr<EventComboTracker*> self_;
};

}  // namespace Vantorel::Analytics
