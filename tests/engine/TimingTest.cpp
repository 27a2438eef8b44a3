// Delayed calls by name and timed routines, on the fixed 60 Hz clock.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using zxtest::StepFrames;

// Records the frame number of each call, with a separate list per name, so tests can check both
// when a call ran and which one it was.
class Timed : public eng::Component {
 public:
  Timed() {
    // Invoke finds its target by this string, so a method must be registered before it can be
    // scheduled.
    RegisterMethod("Delay", [this] { calls.push_back(frame()); });
    RegisterMethod("Other", [this] { others.push_back(frame()); });
  }
  std::uint64_t frame() const { return GetEngine().GetTime().frameCount; }
  std::vector<std::uint64_t> calls;
  std::vector<std::uint64_t> others;
};

struct TimedFixture : ::testing::Test {
  eng::Engine engine;
  // Initializers run in declaration order: the object needs the engine, and the component needs
  // the object. Each test gets a fresh engine, so frame numbers count from 0.
  eng::SceneObject& object = engine.CreateObject("timed");
  Timed& timed = object.AddComponent<Timed>();
};

using DelayedCallTest = TimedFixture;

TEST_F(DelayedCallTest, RunsAfterItsDelayOnScaledTime) {
  timed.Invoke("Delay", 0.5f);  // 30 frames
  EXPECT_TRUE(timed.IsInvoking("Delay"));
  // At 60 frames a second, 0.5 s is 30 frames; 29 must not be enough.
  StepFrames(engine, 29);
  EXPECT_TRUE(timed.calls.empty());
  engine.Step();
  EXPECT_EQ(timed.calls, (std::vector<std::uint64_t>{30}));
  EXPECT_FALSE(timed.IsInvoking("Delay"));
}

TEST_F(DelayedCallTest, CancelAndRescheduleByName) {
  timed.Invoke("Delay", 2.0f);
  timed.Invoke("Other", 0.25f);
  StepFrames(engine, 60);
  // A new bonus cancels the pending reset and schedules it again from now.
  timed.CancelInvoke("Delay");
  // Rescheduled at frame 60, the two seconds (120 frames) end at frame 180. Had the first call
  // survived, it would have run at frame 120, inside the 119 frames stepped next.
  timed.Invoke("Delay", 2.0f);
  StepFrames(engine, 119);
  EXPECT_TRUE(timed.calls.empty());
  engine.Step();
  EXPECT_EQ(timed.calls, (std::vector<std::uint64_t>{180}));
  EXPECT_EQ(timed.others, (std::vector<std::uint64_t>{15}));
}

TEST_F(DelayedCallTest, CancelAllAndTimeScaleZeroFreezes) {
  timed.Invoke("Delay", 0.1f);
  timed.Invoke("Other", 0.1f);
  // Without a name, every pending call of this component is cancelled.
  timed.CancelInvoke();
  StepFrames(engine, 10);
  EXPECT_TRUE(timed.calls.empty());
  EXPECT_TRUE(timed.others.empty());

  engine.SetTimeScale(0.0f);
  // The delay is worth 6 frames, but scaled time stands still, so 100 frames use up none of it.
  // Once the scale is back to 1, the full 6 frames are still needed.
  timed.Invoke("Delay", 0.1f);
  StepFrames(engine, 100);
  EXPECT_TRUE(timed.calls.empty());
  engine.SetTimeScale(1.0f);
  StepFrames(engine, 6);
  EXPECT_EQ(timed.calls.size(), 1u);
}

TEST_F(DelayedCallTest, UnknownNameWarnsAndDestroyedTargetIsDropped) {
  eng::LogCapture log;
  timed.Invoke("Nope", 0.1f);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "\"Nope\""));
  // An unknown name is refused at scheduling time and leaves nothing in the queue.
  EXPECT_EQ(engine.Delayed().Count(), 0u);

  timed.Invoke("Delay", 0.1f);
  engine.Destroy(object);
  StepFrames(engine, 20);  // must not call into the destroyed component
  EXPECT_EQ(engine.Delayed().Count(), 0u);
}

TEST_F(DelayedCallTest, DueCallsRunEarliestFirstAndMayCancelEachOther) {
  std::vector<std::string> order;
  struct Chain : eng::Component {
    explicit Chain(std::vector<std::string>& order) {
      RegisterMethod("A", [this, &order] {
        order.push_back("A");
        // Runs while due calls are being dispatched, so the dispatcher must notice that an entry
        // due in the same frame has been removed.
        CancelInvoke("B");
      });
      RegisterMethod("B", [&order] { order.push_back("B"); });
      RegisterMethod("C", [&order] { order.push_back("C"); });
    }
  };
  auto& chain = engine.CreateObject("chain").AddComponent<Chain>(order);
  // C is scheduled first but is due last, so the result shows ordering by due time and not by
  // scheduling order.
  chain.Invoke("C", 0.02f);
  chain.Invoke("A", 0.01f);
  chain.Invoke("B", 0.01f);  // due with A, cancelled by A before its turn
  StepFrames(engine, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"A", "C"}));
}

using RoutineTest = TimedFixture;

// Both parameters are references kept across the wait, so what they refer to must outlive the
// routine. Reading time after resuming therefore gives the current frame, not the starting one.
eng::Routine Countdown(std::vector<std::string>& log, const eng::Time& time) {
  log.push_back("start@" + std::to_string(time.frameCount));
  co_await eng::WaitSeconds(3.0);
  log.push_back("go@" + std::to_string(time.frameCount));
}

TEST_F(RoutineTest, RunsToFirstWaitThenResumesOnTime) {
  std::vector<std::string> log;
  engine.Step();
  timed.StartRoutine(Countdown(log, engine.GetTime()));
  // The body has already run up to its first wait when StartRoutine returns, with no Step needed.
  EXPECT_EQ(log, (std::vector<std::string>{"start@1"}));
  // Three seconds are 180 frames, so a start at frame 1 resumes at 181; this stops one frame
  // short, at 180.
  StepFrames(engine, 179);
  EXPECT_EQ(log.size(), 1u);
  engine.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"start@1", "go@181"}));
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

eng::Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner");
  co_await eng::WaitFrames(2);
  log.push_back("inner done");
}

eng::Routine Outer(std::vector<std::string>& log, bool& stop) {
  log.push_back("outer");
  // Outer stays suspended until Inner has finished, then carries on in that same frame, as the log
  // after two steps shows.
  co_await Inner(log);
  log.push_back("outer after");
  // The condition reads the caller's flag by reference and is checked again as frames pass, so
  // stop must outlive the routine.
  co_await eng::WaitUntil([&] { return stop; });
  log.push_back("outer done");
}

TEST_F(RoutineTest, AwaitsAnotherRoutineAndConditions) {
  std::vector<std::string> log;
  bool stop = false;
  timed.StartRoutine(Outer(log, stop));
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
  StepFrames(engine, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "inner done", "outer after"}));
  StepFrames(engine, 5);
  EXPECT_EQ(log.size(), 4u);
  stop = true;
  engine.Step();
  EXPECT_EQ(log.back(), "outer done");
}

eng::Routine Forever(int& ticks) {
  for (;;) {
    // Counting before the wait gives one tick at the start and one more per frame: after three
    // frames, 1 + 3 = 4.
    ++ticks;
    co_await eng::NextFrame();
  }
}

TEST_F(RoutineTest, StopsWithDeactivationDestroyAndStopCalls) {
  int a = 0, b = 0;
  const eng::RoutineId first = timed.StartRoutine(Forever(a));
  timed.StartRoutine(Forever(b));
  StepFrames(engine, 3);
  EXPECT_EQ(a, 4);
  timed.StopRoutine(first);
  StepFrames(engine, 2);
  EXPECT_EQ(a, 4);
  // The second routine is unaffected by stopping the first: 1 + 3 + 2 = 6.
  EXPECT_EQ(b, 6);
  object.SetActive(false);  // hiding the object stops what its components run
  StepFrames(engine, 2);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(engine.Routines().Count(), 0u);

  object.SetActive(true);
  int c = 0;
  timed.StartRoutine(Forever(c));
  engine.Destroy(object);
  StepFrames(engine, 3);
  EXPECT_EQ(c, 2);  // the frame of the destroy still ran it once
  EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RealSecondsIgnoreTimeScale) {
  std::vector<std::string> log;
  // The vector is passed as a parameter, not captured: a coroutine frame keeps its parameters,
  // while captures stay in the lambda object and die with it.
  auto routine = [](std::vector<std::string>& out) -> eng::Routine {
    co_await eng::WaitRealSeconds(0.5);
    out.push_back("real");
  };
  engine.SetTimeScale(0.0f);
  timed.StartRoutine(routine(log));
  // Half a real second is 30 fixed frames, even with scaled time frozen.
  StepFrames(engine, 30);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
}

TEST(Clock, FixedStepAndFramesFor) {
  eng::Engine engine;
  StepFrames(engine, 60);
  EXPECT_EQ(engine.GetTime().frameCount, 60u);
  EXPECT_NEAR(engine.GetTime().time, 1.0, 1e-9);
  EXPECT_FLOAT_EQ(engine.GetTime().deltaTime, 1.0f / 60.0f);
  EXPECT_EQ(eng::Time::FramesFor(1.25), 75u);
  // 0.01 s is 0.6 of a frame and counts as one, so a short positive wait does not vanish; only
  // zero gives zero.
  EXPECT_EQ(eng::Time::FramesFor(0.01), 1u);
  EXPECT_EQ(eng::Time::FramesFor(0.0), 0u);
}

// A span beyond what any caller may ask for counts as the longest one, never as a cast
// past the range of the frame count (undefined, and one frame in practice).
TEST(Clock, FramesForStaysDefinedOutsideItsRange) {
  // One day is 86400 s, or 5,184,000 frames, the cap that kMostSeconds, 1e23 and infinity all end
  // at.
  const std::uint64_t day = std::uint64_t{86400} * 60;
  EXPECT_EQ(eng::Time::FramesFor(eng::Time::kMostSeconds), day);
  EXPECT_EQ(eng::Time::FramesFor(1e23), day);
  EXPECT_EQ(eng::Time::FramesFor(std::numeric_limits<double>::infinity()), day);
  // NaN fails every ordered comparison, so an ordinary range check can let it through; here it
  // must give 0, as negative spans do.
  EXPECT_EQ(eng::Time::FramesFor(std::numeric_limits<double>::quiet_NaN()), 0u);
  EXPECT_EQ(eng::Time::FramesFor(-5.0), 0u);
}

TEST(RandomGenerator, SameSeedSameSequenceAndRangesHold) {
  eng::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const int x = a.Range(0, 5);
    EXPECT_EQ(x, b.Range(0, 5));
    // With only five possible values, single draws from different seeds often agree, so one
    // difference in 1000 rounds is enough.
    differs = differs || x != c.Range(0, 5);
    EXPECT_GE(x, 0);
    // Integer ranges exclude their upper bound, so 0 to 5 yields 0 through 4; the float check
    // below allows the upper bound itself.
    EXPECT_LT(x, 5);
    const float f = a.Range(-12.5f, 10.5f);
    // These results are dropped on purpose: b and c must draw as often as a, or b would fall out
    // of step and the next round's comparison would fail.
    b.Range(-12.5f, 10.5f);
    c.Range(-12.5f, 10.5f);
    EXPECT_GE(f, -12.5f);
    EXPECT_LE(f, 10.5f);
  }
  EXPECT_TRUE(differs);
  // An empty integer range returns its bound.
  EXPECT_EQ(a.Range(3, 3), 3);
  // Pinned values: a seeded run must replay the same natively and in the browser.
  eng::Random pinned(7);
  // The three pins depend on this order of draws, because each call advances the generator the
  // next one reads.
  EXPECT_EQ(pinned.NextU32(), 1746411196u);
  EXPECT_EQ(pinned.NextU32(), 12237725u);
  EXPECT_EQ(pinned.Range(0, 100), 12);
}

}  // namespace
