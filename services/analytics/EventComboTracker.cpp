#include "services/analytics/EventComboTracker.h"

#include <filesystem>
#include <optional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/prefs/DurableFile.h"
#include "platform/ServiceFiles.h"
#include "services/UnhandledError.h"

namespace Vantorel::Analytics {
namespace {

// The count file's text; none when there is no file. A file that cannot be read, is no
// regular file or is larger than the limit throws.
std::optional<std::string> ReadCountText(const std::string& file) {
  std::string text, problem;
  switch (eng::durable::ReadRegularFile(file, EventComboTracker::kMostFileBytes, text, problem)) {
    case eng::durable::ReadResult::Ok: return text;
    case eng::durable::ReadResult::Missing: return std::nullopt;
    case eng::durable::ReadResult::Unreadable:
    case eng::durable::ReadResult::Unsuitable: break;
  }
  throw std::runtime_error("the count file '" + file + "' cannot be read: " + problem);
}

// Moves a file that could not be read out of the way, to the first free ".damaged" name.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
    std::error_code error;
    if (std::filesystem::exists(aside, error)) continue;
    std::filesystem::rename(file, aside, error);
    if (!error) return aside;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

const char* ToString(TrackedProperty property) {
  switch (property) {
    case TrackedProperty::LifetimeRevenue: return "LifetimeRevenue";
  }
  return "LifetimeRevenue";
}

// --- The walk ---

FinishedComboWalk::Iterator::Iterator(const EventComboTracker* tracker,
                                      std::shared_ptr<const ComboRules> rules, std::size_t index)
    : tracker_(tracker), rules_(std::move(rules)), index_(index) {}

FinishedComboWalk::Iterator& FinishedComboWalk::Iterator::operator++() {
  index_ = tracker_->NextFinished(*rules_, index_ + 1);
  return *this;
}

bool FinishedComboWalk::Iterator::operator==(std::default_sentinel_t) const {
  return !rules_ || index_ >= rules_->combos.size();
}

FinishedComboWalk::Iterator FinishedComboWalk::begin() const {
  if (!rules_) return Iterator();
  return Iterator(tracker_, rules_, tracker_->NextFinished(*rules_, 0));
}

// --- The tracker ---

EventComboTracker::EventComboTracker() : self_(std::make_shared<EventComboTracker*>(this)) {}

EventComboTracker::EventComboTracker(std::string saveFilePath) : EventComboTracker() {
  saveFilePath_ = std::move(saveFilePath);
  Load();
}

EventComboTracker::EventComboTracker(const EventCountMap& initialCount) : EventComboTracker() {
  _eventCount = initialCount;
}

EventComboTracker::~EventComboTracker() = default;

// The rules, and for each counted name the combos that require it.
struct EventComboTracker::IndexedRules {
  ComboRules rules;
  std::unordered_map<std::string, std::vector<std::size_t>> dependents;
};

// One ReportFinishedCombos: combos before `next_` were found unfinished (or reported) when
// last looked at, and only a change of a count they require can finish them: those go to
// `recheck_`. The lowest finished combo is thus the lowest finished one to recheck, else
// the first finished one from `next_` on.
class EventComboTracker::Search {
 public:
  explicit Search(const IndexedRules& indexed) : indexed_(indexed) {}

  std::optional<std::size_t> Next(const EventComboTracker& tracker) {
    const std::vector<ComboRule>& combos = indexed_.rules.combos;
    while (!recheck_.empty()) {
      const std::size_t i = recheck_.top();
      recheck_.pop();
      if (tracker.IsFinished(combos[i])) return i;
    }
    while (next_ < combos.size()) {
      const std::size_t i = next_++;
      if (tracker.IsFinished(combos[i])) return i;
    }
    return std::nullopt;
  }

  void Changed(std::string_view name) {
    const auto it = indexed_.dependents.find(std::string(name));
    if (it == indexed_.dependents.end()) return;
    for (std::size_t i : it->second) {
      if (i < next_) recheck_.push(i);
    }
  }

 private:
  const IndexedRules& indexed_;
  std::size_t next_ = 0;
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>> recheck_;
};

void EventComboTracker::SetKnownCombos(std::optional<ComboRules> rules) {
  if (!rules) {
    indexed_.reset();
    knownCombos_.reset();
    return;
  }
  auto indexed = std::make_shared<IndexedRules>();
  indexed->rules = std::move(*rules);
  const std::vector<ComboRule>& combos = indexed->rules.combos;
  for (std::size_t i = 0; i < combos.size(); ++i) {
    for (const ComboRequirement& requirement : combos[i].requirements) {
      indexed->dependents[requirement.countedName].push_back(i);
    }
  }
  indexed_ = std::move(indexed);
  knownCombos_ = std::shared_ptr<const ComboRules>(indexed_, &indexed_->rules);
}

void EventComboTracker::ReportFinishedCombos(
    const std::function<void(const std::string&)>& report) {
  if (search_ || !indexed_) return;
  const std::shared_ptr<const IndexedRules> held = indexed_;  // new rules mid-way wait
  Search search(*held);
  search_ = &search;
  struct Finish {
    EventComboTracker& tracker;
    ~Finish() { tracker.search_ = nullptr; }  // also when `report` throws
  } finish{*this};
  while (const std::optional<std::size_t> combo = search.Next(*this)) {
    report(held->rules.combos[*combo].name);
  }
}

void EventComboTracker::Store(std::string_view name, double value) {
  _eventCount.Set(name, value);
  if (search_) search_->Changed(name);
}

void EventComboTracker::Load() {
  if (saveFilePath_.empty()) {
    _eventCount = EventCountMap();
    return;
  }
  try {
    const std::optional<std::string> text = ReadCountText(saveFilePath_);
    std::optional<EventCountMap> counts;
    if (text) counts = ReadCountFile(*text, saveFilePath_);
    // No file, or one holding the JSON null: counts start empty, and that is no error.
    _eventCount = counts ? std::move(*counts) : EventCountMap();
  } catch (const std::exception& e) {
    const auto aside = KeepAside(saveFilePath_);
    eng::Log::Error(std::string(e.what()) +
                    (aside ? "; kept as '" + aside->string() + "'"
                           : std::string("; it could not be moved aside")) +
                    " and counting goes on from the counts in memory");
  }
}

void EventComboTracker::Save() {
  if (_isSaveScheduled || saveFilePath_.empty()) return;
  _isSaveScheduled = true;
  std::weak_ptr<EventComboTracker*> self = self_;
  // After the current chain of calls: every change made in it goes into this one write.
  eng::MainThread::Post([self] {
    const auto alive = self.lock();
    if (alive) (*alive)->FlushPendingSave();
  });
}

void EventComboTracker::FlushPendingSave() {
  if (!_isSaveScheduled) return;  // written already (a pause or quit came first)
  try {
    SaveImmediate();
  } catch (...) {
    LogUnhandledError(std::current_exception());
  }
  _isSaveScheduled = false;
}

void EventComboTracker::SaveImmediate() {
  if (saveFilePath_.empty()) return;
  std::vector<std::string> skipped;
  const std::string text = WriteCountFile(_eventCount, &skipped);
  for (const std::string& name : skipped) {
    eng::Log::Warning("The count of '" + name + "' is not a finite number and is not saved");
  }
  plat::ReplaceFileAtomically(saveFilePath_, text);
}

double EventComboTracker::GetCount(std::string_view eventName) const {
  const double* count = _eventCount.Find(eventName);
  return count ? *count : 0.0;
}

void EventComboTracker::IncrementCount(std::string_view eventName) {
  Store(eventName, GetCount(eventName) + 1.0);
  Save();
}

double EventComboTracker::GetPropertyValue(TrackedProperty property) const {
  return GetCount(ToString(property));
}

void EventComboTracker::SetPropertyValue(TrackedProperty property, double value) {
  Store(ToString(property), value);
  Save();
}

FinishedComboWalk EventComboTracker::GetFinishedCombos() const {
  return FinishedComboWalk(*this, knownCombos_);
}

bool EventComboTracker::IsFinished(const ComboRule& combo) const {
  if (GetCount(combo.name) > 0) return false;  // reported already
  for (const ComboRequirement& requirement : combo.requirements) {
    if (GetCount(requirement.countedName) < requirement.amount) return false;
  }
  return true;
}

std::size_t EventComboTracker::NextFinished(const ComboRules& rules, std::size_t from) const {
  for (std::size_t i = from; i < rules.combos.size(); ++i) {
    if (IsFinished(rules.combos[i])) return i;
  }
  return rules.combos.size();
}

}  // namespace Vantorel::Analytics
