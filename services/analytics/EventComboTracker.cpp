#include "services/analytics/EventComboTracker.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/ServiceFiles.h"
#include "services/UnhandledError.h"

namespace Vantorel::Analytics {
namespace {

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) throw std::runtime_error("the count file '" + file.string() + "' cannot be read");
  return text.str();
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

void EventComboTracker::SetKnownCombos(std::optional<ComboRules> rules) {
  if (rules) {
    knownCombos_ = std::make_shared<const ComboRules>(std::move(*rules));
  } else {
    knownCombos_.reset();
  }
}

void EventComboTracker::Load() {
  std::error_code error;
  if (saveFilePath_.empty() || !std::filesystem::exists(saveFilePath_, error)) {
    _eventCount = EventCountMap();
    return;
  }
  try {
    std::optional<EventCountMap> counts = ReadCountFile(ReadWholeFile(saveFilePath_), saveFilePath_);
    // A file holding the JSON null: counts start empty, and that is no error.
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
  _eventCount.Set(eventName, GetCount(eventName) + 1.0);
  Save();
}

double EventComboTracker::GetPropertyValue(TrackedProperty property) const {
  return GetCount(ToString(property));
}

void EventComboTracker::SetPropertyValue(TrackedProperty property, double value) {
  _eventCount.Set(ToString(property), value);
  Save();
}

FinishedComboWalk EventComboTracker::GetFinishedCombos() const {
  return FinishedComboWalk(*this, knownCombos_);
}

std::size_t EventComboTracker::NextFinished(const ComboRules& rules, std::size_t from) const {
  for (std::size_t i = from; i < rules.combos.size(); ++i) {
    const ComboRule& combo = rules.combos[i];
    if (GetCount(combo.name) > 0) continue;  // reported already
    bool finished = true;
    for (const ComboRequirement& requirement : combo.requirements) {
      if (GetCount(requirement.countedName) < requirement.amount) {
        finished = false;
        break;
      }
    }
    if (finished) return i;
  }
  return rules.combos.size();
}

}  // namespace Vantorel::Analytics
