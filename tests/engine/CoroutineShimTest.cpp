// The coroutine names of engine/core/Coroutine.h, driven by a small generator-like task:
// the same code has to behave alike under g++ 12 and emscripten's clang 14.
#include "engine/core/Coroutine.h"

#include <gtest/gtest.h>

#include <exception>
#include <utility>
#include <vector>

namespace {

// Yields numbers; each `co_await Received{}` hands back the number the resumer passed to
// Resume(). Starts suspended (lazy) unless built with suspend_never as its first step.
template <typename InitialSuspend>
class BasicCounter {
 public:
  struct promise_type {
    int yielded = 0;
    int received = 0;
    BasicCounter get_return_object() { return BasicCounter(Handle::from_promise(*this)); }
    InitialSuspend initial_suspend() noexcept { return {}; }
    eng::co::suspend_always final_suspend() noexcept { return {}; }
    eng::co::suspend_always yield_value(int value) {
      yielded = value;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = eng::co::coroutine_handle<promise_type>;

  explicit BasicCounter(Handle handle) : handle_(handle) {}
  BasicCounter(BasicCounter&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  BasicCounter& operator=(BasicCounter&&) = delete;
  ~BasicCounter() {
    if (handle_) handle_.destroy();
  }

  // Resumes through the type-erased handle, as a scheduler holding many routines would.
  void Resume(int sent = 0) {
    handle_.promise().received = sent;
    eng::co::coroutine_handle<> erased = handle_;
    erased.resume();
  }
  bool Done() const { return handle_.done(); }
  int Yielded() const { return handle_.promise().yielded; }

 private:
  Handle handle_;
};

using Counter = BasicCounter<eng::co::suspend_always>;
using EagerCounter = BasicCounter<eng::co::suspend_never>;

// Suspends without yielding; resuming gives back the number sent with Resume().
struct Received {
  int* slot = nullptr;
  bool await_ready() const noexcept { return false; }
  template <typename Promise>
  void await_suspend(eng::co::coroutine_handle<Promise> handle) noexcept {
    slot = &handle.promise().received;
  }
  int await_resume() const noexcept { return *slot; }
};

Counter CountBy(int step, int count, int& started) {
  ++started;
  for (int i = 1; i <= count; ++i) co_yield i* step;
}

TEST(CoroutineShim, LazyTaskYieldsEachValueOnResumeThenFinishes) {
  int started = 0;
  Counter counter = CountBy(10, 3, started);
  EXPECT_EQ(started, 0) << "suspend_always at the start: nothing runs before the first resume";

  std::vector<int> seen;
  for (counter.Resume(); !counter.Done(); counter.Resume()) seen.push_back(counter.Yielded());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));
}

EagerCounter YieldFirstAtOnce(int& started) {
  ++started;
  co_yield 7;
  co_yield 8;
}

TEST(CoroutineShim, EagerTaskRunsToItsFirstYieldWhenCalled) {
  int started = 0;
  EagerCounter counter = YieldFirstAtOnce(started);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(counter.Done());
  EXPECT_EQ(counter.Yielded(), 7);
  counter.Resume();
  EXPECT_EQ(counter.Yielded(), 8);
  counter.Resume();
  EXPECT_TRUE(counter.Done());
}

Counter RunningTotal() {
  int total = 0;
  while (true) {
    total += co_await Received{};
    co_yield total;
  }
}

TEST(CoroutineShim, AwaitedValuesComeFromTheResumer) {
  struct Case {
    std::vector<int> sent;
    std::vector<int> totals;
  };
  const Case cases[] = {
      {{5}, {5}},
      {{1, 2, 3}, {1, 3, 6}},
      {{4, -4, 10, 0}, {4, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    Counter counter = RunningTotal();
    counter.Resume();  // runs up to the first co_await
    std::vector<int> totals;
    for (int value : c.sent) {
      counter.Resume(value);  // wakes the co_await, stops at the co_yield
      totals.push_back(counter.Yielded());
      counter.Resume();  // from the co_yield to the next co_await
    }
    EXPECT_EQ(totals, c.totals);
    EXPECT_FALSE(counter.Done());
  }
}

struct CountsDestruction {
  int* destroyed;
  ~CountsDestruction() { ++*destroyed; }
};

Counter HoldsALocal(int& destroyed) {
  CountsDestruction local{&destroyed};
  co_yield 1;
  co_yield 2;
}

TEST(CoroutineShim, DestroyingASuspendedTaskEndsItsLocals) {
  int destroyed = 0;
  {
    Counter counter = HoldsALocal(destroyed);
    counter.Resume();
    ASSERT_EQ(counter.Yielded(), 1);
    EXPECT_EQ(destroyed, 0);
  }  // destroyed while suspended at the first co_yield: a stopped routine
  EXPECT_EQ(destroyed, 1);

  destroyed = 0;
  {
    Counter counter = HoldsALocal(destroyed);
    while (!counter.Done()) counter.Resume();
    EXPECT_EQ(destroyed, 1) << "a finished task ends its locals before its final suspend";
  }
  EXPECT_EQ(destroyed, 1) << "and destroying its frame does not end them twice";
}

TEST(CoroutineShim, NoopCoroutineIsAnEmptySlotThatNeverFinishes) {
  eng::co::noop_coroutine_handle noop = eng::co::noop_coroutine();
  eng::co::coroutine_handle<> slot = noop;
  EXPECT_TRUE(slot);
  slot.resume();
  slot();
  EXPECT_FALSE(slot.done());
}

}  // namespace
