#pragma once
// Calls of a component's registered methods by name after a delay of scaled time. A call
// whose component has been destroyed is dropped; cancelling by name drops every pending call
// of that name on that component.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class Component;
struct Time;

class DelayedCalls {
 public:
  explicit DelayedCalls(const Time& time) : time_(time) {
    calls_.reserve(64);
    due_.reserve(64);
  }

  // Schedules method number `method` of `target` (see Component::RegisterMethod).
  void Schedule(Component& target, std::uint32_t method, double delaySeconds);
  void Cancel(const Component& target, std::uint32_t method);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, std::uint32_t method) const;
  std::size_t Count() const { return calls_.size(); }

  // Runs the calls that are due, earliest first (in scheduling order for equal times).
  void RunDue();

 private:
  struct Call {
    Ref<Component> target;
    ObjectId targetId;
    std::uint32_t method;
    double dueTime;
    std::uint64_t notBeforeFrame;
    std::uint64_t order;
    bool cancelled = false;
  };
  const Time& time_;
  std::vector<Call> calls_;
  std::vector<Call> due_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace eng
