// An error escaping an application hook or a timed routine: the engine logs it with the
// object's name and goes on; the other components still hear the event, and quitting still
// saves the progress.
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/prefs/Preferences.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

// Throws from every application hook.
class Faulty : public eng::Component {
 public:
  // The text tells pause from resume, so the log checks can ask for each failure by itself.
  void OnAppPaused(bool paused) override {
    throw std::runtime_error(paused ? "pause went wrong" : "resume went wrong");
  }
  void OnAppQuit() override { throw std::runtime_error("quit went wrong"); }
};

// With hooks called in creation order, an instance created after a failing one hears an event only
// if the engine went on past the throw.
class QuitRecorder : public eng::Component {
 public:
  void OnAppPaused(bool paused) override { heard.push_back(paused ? "paused" : "resumed"); }
  void OnAppQuit() override { heard.push_back("quit"); }
  std::vector<std::string> heard;
};

// Members are built in this order and destroyed in reverse. The two components need the engine to
// be built first, and the engine must go before the log capture, the store it was given and the
// folder.
struct HookErrors : ::testing::Test {
  HookErrors() {
    prefs.OpenFolder(folder.Path());
    eng::Preferences::SetCurrent(&prefs);
  }
  ~HookErrors() override { eng::Preferences::SetCurrent(nullptr); }

  zxtest::TempDir folder;
  eng::Preferences prefs;
  eng::LogCapture log;
  eng::Engine engine{1, &prefs};
  Faulty& faulty = engine.CreateObject("Gremlin").AddComponent<Faulty>();
  QuitRecorder& after = engine.CreateObject("Witness").AddComponent<QuitRecorder>();
};

TEST_F(HookErrors, PauseAndResumeGoOnPastAFailingHook) {
  // Leaves a change unsaved; without it the check for no pending changes would hold even if the
  // pause saved nothing.
  prefs.SetInt("coins", 12);
  std::vector<std::string> services;
  engine.OnAppPaused([&](bool paused) { services.push_back(paused ? "paused" : "resumed"); });
  EXPECT_NO_THROW(engine.SendAppPaused(true));
  EXPECT_NO_THROW(engine.SendAppPaused(false));
  EXPECT_EQ(after.heard, (std::vector<std::string>{"paused", "resumed"}));
  EXPECT_EQ(services, (std::vector<std::string>{"paused", "resumed"}));
  EXPECT_FALSE(prefs.HasPendingChanges());  // the pause saved the progress
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Gremlin'"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "pause went wrong"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "resume went wrong"));
}

TEST_F(HookErrors, QuitStillSavesWhenAHookOrAListenerFails) {
  prefs.SetInt("coins", 40);
  bool listenerAfter = false;
  // The throwing listener is registered ahead of the one that sets the flag, and it throws another
  // exception type than the hooks do.
  engine.OnAppQuit([] { throw std::logic_error("listener went wrong"); });
  engine.OnAppQuit([&] { listenerAfter = true; });
  EXPECT_NO_THROW(engine.SendAppQuit());
  EXPECT_EQ(after.heard, (std::vector<std::string>{"quit"}));
  EXPECT_TRUE(listenerAfter);
  EXPECT_FALSE(prefs.HasPendingChanges());
  // A second store opened on the same folder reads what was written there, so 40 shows that the
  // save reached the storage and did not just clear the pending mark.
  eng::Preferences reread;
  reread.OpenFolder(folder.Path());
  EXPECT_EQ(reread.GetInt("coins"), 40);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "quit went wrong"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "listener went wrong"));
}

class Routines : public eng::Component {
 public:
  eng::Routine Failing() {
    // The wait puts the throw inside a later frame's step instead of inside StartRoutine.
    co_await eng::WaitFrames(2);
    throw std::runtime_error("routine went wrong");
  }
  eng::Routine FailingInside() {
    // The child's error comes out of this co_await, so the line after it does not run.
    co_await Failing();
    reachedAfterChild = true;
  }
  eng::Routine Counting() {
    for (;;) {
      ++ticks;
      co_await eng::NextFrame();
    }
  }
  int ticks = 0;
  bool reachedAfterChild = false;
};

// Counting runs beside the failing routine: one tick when started and one in each of the 5 frames
// make 6, so the failure cost it no turn.
TEST_F(HookErrors, AFailingRoutineEndsAloneAndIsLoggedWithItsObject) {
  auto& owner = engine.CreateObject("Countdown").AddComponent<Routines>();
  const eng::RoutineId failing = owner.StartRoutine(owner.FailingInside());
  owner.StartRoutine(owner.Counting());
  EXPECT_NO_THROW(zxtest::StepFrames(engine, 5));
  EXPECT_FALSE(engine.Routines().IsRunning(failing));
  EXPECT_FALSE(owner.reachedAfterChild);  // the error ends the routine that awaited it too
  EXPECT_EQ(owner.ticks, 6);              // its first run, then one a frame
  // The error passes through two nested routines but is logged once.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Countdown'"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "routine went wrong"));
}

TEST_F(HookErrors, ARoutineThatFailsBeforeItsFirstWaitEndsAtOnce) {
  auto& owner = engine.CreateObject("Loader").AddComponent<Routines>();
  struct Immediate {
    static eng::Routine Run() {
      throw std::runtime_error("failed at once");
      // Not reached, but it makes Run a coroutine. Without it the error would leave a plain
      // function before StartRoutine was entered, and EXPECT_NO_THROW would fail.
      co_return;
    }
  };
  eng::RoutineId id;
  EXPECT_NO_THROW(id = owner.StartRoutine(Immediate::Run()));
  EXPECT_FALSE(engine.Routines().IsRunning(id));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Loader'"));
  EXPECT_NO_THROW(zxtest::StepFrames(engine, 2));
}

}  // namespace
