#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace eng {

RoutineScheduler::~RoutineScheduler() {
  StopAll();
  Collect();
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
  Routine::Handle leaf = root;
  while (leaf.promise().child) leaf = leaf.promise().child;
  return leaf;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  const RoutineId id{nextId_++};
  if (nextId_ == 0) nextId_ = 1;
  Entry entry;
  entry.id = id;
  entry.owner = owner;
  entry.hasOwner = owner != nullptr;
  entry.root = root;
  entries_.push_back(entry);
  Resume(entries_.back(), root);
  Collect();
  return id;
}

void RoutineScheduler::Resume(Entry& entry, Routine::Handle leaf) {
  // `entry` may move while the routine runs (it can start others), so keep its id.
  const RoutineId id = entry.id;
  const Routine::Handle root = entry.root;
  auto stillRunning = [&] {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    return it != entries_.end() && !it->finished ? &*it : nullptr;
  };
  Routine::Handle next = leaf;
  ++resumeDepth_;
  while (next) {
    next.promise().started = true;
    next.resume();
    Entry* running = stillRunning();
    if (!running) break;  // stopped from inside
    if (next.promise().error) {
      // An error ends the whole routine (the routines awaiting this one too); the owner
      // and the frame go on.
      running->finished = true;
      LogFailure(*running, next.promise().error);
      break;
    }
    if (root.done()) {
      running->finished = true;
      break;
    }
    const Routine::Handle current = Leaf(root);
    if (current.done()) {
      // A child finished: its parent goes on now.
      next = current.promise().parent;
      next.promise().child = {};
    } else if (!current.promise().started) {
      next = current;  // a child was just awaited: run it to its first wait
    } else {
      Settle(current.promise().wait);
      next = {};
    }
  }
  --resumeDepth_;
}

void RoutineScheduler::LogFailure(const Entry& entry, const std::exception_ptr& error) {
  std::string where = "the engine";
  if (const Component* owner = entry.owner.Get()) where = "'" + owner->Owner().Name() + "'";
  try {
    std::rethrow_exception(error);
  } catch (...) {
    Log::Error("A routine of " + where + " failed: " + DescribeCurrentError() +
               "; it has ended, the game goes on");
  }
}

void RoutineScheduler::Settle(RoutineWait& wait) const {
  if (!wait.fresh) return;
  wait.fresh = false;
  wait.untilFrame = time_.frameCount + (wait.kind == RoutineWait::Kind::Frames ? wait.frames : 1);
  if (wait.kind == RoutineWait::Kind::ScaledSeconds) wait.untilTime = time_.time + wait.seconds;
  if (wait.kind == RoutineWait::Kind::RealSeconds) {
    wait.untilTime = time_.unscaledTime + wait.seconds;
  }
}

bool RoutineScheduler::Ready(const RoutineWait& wait) const {
  // Whole steps of 1/60 s add up with rounding, and delays often come as floats (0.2f is a
  // little over 0.2): a microsecond of slack keeps "after 0.2 s" on frame 12.
  constexpr double kSlack = 1e-6;
  if (time_.frameCount < wait.untilFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::Frames: return true;
    case RoutineWait::Kind::ScaledSeconds: return time_.time + kSlack >= wait.untilTime;
    case RoutineWait::Kind::RealSeconds: return time_.unscaledTime + kSlack >= wait.untilTime;
    case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
  }
  return true;
}

void RoutineScheduler::Step() {
  const std::size_t count = entries_.size();  // routines started now wait for their frame
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    if (entry.finished) continue;
    if (entry.hasOwner && !entry.owner) {
      entry.finished = true;  // its component is gone
      continue;
    }
    Routine::Handle leaf = Leaf(entry.root);
    if (Ready(leaf.promise().wait)) Resume(entry, leaf);
  }
  Collect();
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& e : entries_) {
    if (e.id == id) e.finished = true;
  }
  Collect();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (Entry& e : entries_) {
    if (e.hasOwner && e.owner.Id() == owner->Id()) e.finished = true;
  }
  Collect();
}

void RoutineScheduler::StopAll() {
  for (Entry& e : entries_) e.finished = true;
  Collect();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const Entry& e) { return e.id == id && !e.finished; });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; }));
}

void RoutineScheduler::Collect() {
  // A routine may stop itself while it runs; its frame is freed once nothing runs.
  if (resumeDepth_ > 0) return;
  auto done = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const Entry& e) { return !e.finished; });
  std::vector<Routine::Handle> roots;
  for (auto it = done; it != entries_.end(); ++it) roots.push_back(it->root);
  entries_.erase(done, entries_.end());
  for (Routine::Handle root : roots) root.destroy();
}

}  // namespace eng
