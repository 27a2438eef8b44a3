#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace eng {

void DelayedCalls::Schedule(Component& target, std::uint32_t method, double delaySeconds) {
  calls_.push_back(Call{Ref<Component>(target), target.Id(), method,
                        time_.time + std::max(0.0, delaySeconds), time_.frameCount + 1,
                        nextOrder_++});
}

void DelayedCalls::Cancel(const Component& target, std::uint32_t method) {
  auto matches = [&](const Call& c) { return c.targetId == target.Id() && c.method == method; };
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), matches), calls_.end());
  for (Call& c : due_) {
    if (matches(c)) c.cancelled = true;
  }
}

void DelayedCalls::CancelAll(const Component& target) {
  auto matches = [&](const Call& c) { return c.targetId == target.Id(); };
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), matches), calls_.end());
  for (Call& c : due_) {
    if (matches(c)) c.cancelled = true;
  }
}

bool DelayedCalls::IsPending(const Component& target, std::uint32_t method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.targetId == target.Id() && c.method == method;
  });
}

void DelayedCalls::RunDue() {
  // Whole steps of 1/60 s add up with rounding, and delays often come as floats (0.2f is a
  // little over 0.2): a microsecond of slack keeps "after 0.2 s" on frame 12.
  constexpr double kSlack = 1e-6;
  due_.clear();
  auto isDue = [&](const Call& c) {
    return c.notBeforeFrame <= time_.frameCount && c.dueTime <= time_.time + kSlack;
  };
  for (const Call& c : calls_) {
    if (isDue(c)) due_.push_back(c);
  }
  if (due_.empty()) return;
  calls_.erase(std::remove_if(calls_.begin(), calls_.end(), isDue), calls_.end());
  std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
    return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
  });
  // Calls scheduled while these run go to calls_ and wait for a later frame.
  for (std::size_t i = 0; i < due_.size(); ++i) {
    if (due_[i].cancelled) continue;
    Component* target = due_[i].target.Get();
    if (target) target->RunMethod(due_[i].method);
  }
  due_.clear();
}

}  // namespace eng
