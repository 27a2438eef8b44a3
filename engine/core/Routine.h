#pragma once
// Timed routines: coroutines that wait (seconds of scaled or real time, frames, a
// condition, another routine) and resume on the main thread, in the frame's routine step.
//
//   eng::Routine Countdown() {
//     co_await eng::WaitSeconds(3);
//     ...
//   }
//   component.StartRoutine(Countdown());

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace eng {

struct Time;
class Component;

struct RoutineId {
  std::uint32_t value = 0;
  bool IsNone() const { return value == 0; }
  friend bool operator==(RoutineId a, RoutineId b) { return a.value == b.value; }
};

// What a suspended routine waits for. Awaiters fill in the relative amounts; the scheduler
// turns them into absolute times and frames when the routine suspends.
struct RoutineWait {
  enum class Kind { Frames, ScaledSeconds, RealSeconds, Condition };
  Kind kind = Kind::Frames;
  double seconds = 0.0;
  std::uint64_t frames = 1;
  std::function<bool()> condition;
  bool fresh = true;
  double untilTime = 0.0;
  std::uint64_t untilFrame = 0;
};

class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait;
    Handle parent;  // the routine awaiting this one
    Handle child;   // the routine this one awaits
    bool started = false;
    std::exception_ptr error;  // what escaped the routine's body; it has ended then

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one, which resumes (in the same frame)
  // when it finishes. The scheduler does the hand-over: no coroutine resumes another
  // directly, which the web build cannot do without growing the stack.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    void await_suspend(Handle parent) noexcept {
      child.promise().parent = parent;
      parent.promise().child = child;
    }
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{handle_}; }
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The waits a routine can co_await.
struct RoutineWaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled time (frozen while the time scale is 0); always at least a frame.
inline RoutineWaitAwaiter WaitSeconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::ScaledSeconds;
  w.seconds = seconds;
  return {std::move(w)};
}
// Waits `seconds` of real time, whatever the time scale.
inline RoutineWaitAwaiter WaitRealSeconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.seconds = seconds;
  return {std::move(w)};
}
inline RoutineWaitAwaiter WaitFrames(std::uint64_t frames) {
  RoutineWait w;
  w.frames = frames < 1 ? 1 : frames;
  return {std::move(w)};
}
inline RoutineWaitAwaiter NextFrame() { return WaitFrames(1); }
// Checks `condition` once per frame, from the next frame on, and resumes when it holds.
// g++ 12 destroys the captures of a lambda made inside the co_await expression once too
// often: capture nothing there that has a destructor (a shared_ptr, a string); keep it in
// the routine and capture a pointer to it.
inline RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Condition;
  w.condition = std::move(condition);
  return {std::move(w)};
}

// Runs the routines of one engine, in the frame's routine step.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts `routine` for `owner` (none: a routine of the engine itself) and runs it to its
  // first wait.
  RoutineId Start(Component* owner, Routine routine);
  void Stop(RoutineId id);
  void StopAllOf(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  // Resumes every routine whose wait is over. Called once per frame.
  void Step();

 private:
  struct Entry {
    RoutineId id;
    Ref<Component> owner;
    bool hasOwner = false;
    Routine::Handle root;
    bool finished = false;
  };
  static Routine::Handle Leaf(Routine::Handle root);
  void Resume(Entry& entry, Routine::Handle leaf);
  void LogFailure(const Entry& entry, const std::exception_ptr& error);
  void Settle(RoutineWait& wait) const;
  bool Ready(const RoutineWait& wait) const;
  void Collect();

  const Time& time_;
  std::vector<Entry> entries_;
  std::uint32_t nextId_ = 1;
  int resumeDepth_ = 0;
};

}  // namespace eng
