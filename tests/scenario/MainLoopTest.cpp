// The frame that the window and the browser share, on a platform of the test's own: the game
// out of sight pauses and takes no steps, a frame without a step draws nothing, real time
// gives the fixed steps (a clock going back gives none), a game quitting draws no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainLoop.h"
#include "engine/core/Application.h"
#include "tests/scenario/RideHarness.h"

namespace {

constexpr double kStep = zx::FrameClock::kStep;

// A machine whose clock the test sets; it writes down what the frame asked of it.
class FakePlatform final : public zx::Platform {
 public:
  double now = 100.0;
  bool hidden = false;
  glm::vec2 screen{1280.0f, 720.0f};
  std::vector<std::string> calls;
  int stepsPlayed = 0;
  double waitedFor = -1.0;

  double Now() const override { return now; }
  bool Hidden() const override { return hidden; }
  void WaitWhileHidden(eng::Input& /*input*/) override { calls.emplace_back("wait hidden"); }
  void PollInput(eng::Input& input) override {
    calls.emplace_back("poll");
    input.SetScreenSize(screen);
  }
  void StepPlayed(double /*seconds*/) override { ++stepsPlayed; }
  void WaitForStep(double seconds) override {
    calls.emplace_back("wait for step");
    waitedFor = seconds;
  }
  void Draw(zx::GameSession& /*session*/) override { calls.emplace_back("draw"); }
  void Present() override { calls.emplace_back("present"); }

  void Forget() {
    calls.clear();
    stepsPlayed = 0;
    waitedFor = -1.0;
  }
};

// Hears the application's pause and resume, as the game's components do.
class PauseEar final : public eng::Component {
 public:
  std::vector<bool> heard;
  void OnAppPaused(bool paused) override { heard.push_back(paused); }
};

class MainLoopTest : public ::testing::Test {
 protected:
  MainLoopTest() : loop(game.Session(), platform) {
    eng::SceneObject& object = game.Engine().CreateObject("PauseEar");
    game.Engine().KeepAcrossLoads(object);
    ear = &object.AddComponent<PauseEar>();
  }
  ~MainLoopTest() override { eng::Application::ClearQuitRequest(); }

  // The next frame, `seconds` after the last one.
  zx::FrameRun FrameAfter(double seconds, std::uint64_t mostSteps = zx::MainLoop::kAnySteps) {
    platform.Forget();
    platform.now += seconds;
    return loop.RunFrame(mostSteps);
  }

  zxtest::RideGame game;
  FakePlatform platform;
  zx::MainLoop loop;
  PauseEar* ear = nullptr;
};

using Calls = std::vector<std::string>;

struct TimeCase {
  const char* name;
  double seconds;  // since the last frame
  int steps;
};

class StepsOfAFrame : public MainLoopTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(StepsOfAFrame, AreWhatRealTimeMadeDueAndAreDrawnOnceAfterThem) {
  const TimeCase& c = GetParam();
  const std::uint64_t before = game.Engine().GetTime().frameCount;
  const zx::FrameRun run = FrameAfter(c.seconds);
  EXPECT_EQ(run.steps, c.steps);
  EXPECT_EQ(game.Engine().GetTime().frameCount - before, static_cast<std::uint64_t>(c.steps));
  EXPECT_EQ(platform.stepsPlayed, c.steps);
  if (c.steps > 0) {
    EXPECT_TRUE(run.drawn);
    EXPECT_EQ(platform.calls, (Calls{"poll", "draw", "present"}));
  } else {
    // The screen keeps the game's latest picture; the frame waits for the next step.
    EXPECT_FALSE(run.drawn);
    EXPECT_EQ(platform.calls, (Calls{"poll", "wait for step"}));
    EXPECT_GT(platform.waitedFor, 0.0);
    EXPECT_LE(platform.waitedFor, kStep);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StepsOfAFrame,
    ::testing::Values(TimeCase{"ASixtieth", kStep, 1}, TimeCase{"ThreeSixtieths", 3 * kStep, 3},
                      TimeCase{"At144Hz", 1.0 / 144.0, 0}, TimeCase{"NoTimeAtAll", 0.0, 0},
                      TimeCase{"TheClockWentBack", -5.0, 0},
                      TimeCase{"AStallOfTwoSeconds", 2.0, zx::FrameClock::kMostSteps}),
    [](const ::testing::TestParamInfo<TimeCase>& frame) { return std::string(frame.param.name); });

TEST_F(MainLoopTest, AClockThatWentBackStepsAgainFromWhereItIsNow) {
  FrameAfter(kStep);
  ASSERT_EQ(FrameAfter(-5.0).steps, 0);
  EXPECT_EQ(FrameAfter(kStep / 2).steps, 0);
  EXPECT_EQ(FrameAfter(kStep / 2).steps, 1);  // not five seconds of steps to catch up
}

TEST_F(MainLoopTest, OutOfSightTheGameIsPausedTakesNoStepsAndDoesNotCatchUp) {
  FrameAfter(kStep);
  const std::uint64_t before = game.Engine().GetTime().frameCount;
  platform.hidden = true;
  for (int frame = 0; frame < 3; ++frame) {
    const zx::FrameRun run = FrameAfter(1.0);
    EXPECT_EQ(run.steps, 0);
    EXPECT_FALSE(run.drawn);
    EXPECT_EQ(platform.calls, (Calls{"wait hidden"}));  // no input taken, nothing drawn
  }
  EXPECT_EQ(ear->heard, (std::vector<bool>{true}));  // heard once
  EXPECT_EQ(game.Engine().GetTime().frameCount, before);

  platform.hidden = false;
  const zx::FrameRun back = FrameAfter(10.0);
  EXPECT_EQ(ear->heard, (std::vector<bool>{true, false}));
  EXPECT_EQ(back.steps, 0);  // the time away is forgotten
  EXPECT_EQ(FrameAfter(kStep).steps, 1);
}

TEST_F(MainLoopTest, AFrameRunsNoMoreStepsThanItIsAllowed) {
  EXPECT_EQ(FrameAfter(2.0, 2).steps, 2);
  EXPECT_EQ(FrameAfter(kStep, 0).steps, 0);
}

// The game asks to quit in the middle of a frame, at its second step.
class QuitAtSecondFrame final : public eng::Component {
 public:
  void OnFrame() override {
    if (++frames_ == 2) eng::Application::Quit();
  }

 private:
  int frames_ = 0;
};

TEST_F(MainLoopTest, NothingIsDrawnOnceTheGameAsksToQuit) {
  eng::SceneObject& quitter = game.Engine().CreateObject("Quitter");
  game.Engine().KeepAcrossLoads(quitter);
  quitter.AddComponent<QuitAtSecondFrame>();
  const zx::FrameRun run = FrameAfter(3 * kStep);
  EXPECT_EQ(run.steps, 2);
  EXPECT_FALSE(run.drawn);
  EXPECT_EQ(platform.calls, (Calls{"poll"}));
  EXPECT_EQ(FrameAfter(kStep).steps, 0);
}

TEST_F(MainLoopTest, StepsBehindTheTurnCardAreNotPlayedButTheCardIsDrawn) {
  platform.screen = {390.0f, 844.0f};  // held upright
  FrameAfter(3 * kStep);
  EXPECT_EQ(platform.stepsPlayed, 1);  // one last frame lets go of what was held
  ASSERT_TRUE(game.Session().Upright());
  const zx::FrameRun run = FrameAfter(2 * kStep);
  EXPECT_EQ(run.steps, 2);
  EXPECT_EQ(platform.stepsPlayed, 0);
  EXPECT_EQ(platform.calls, (Calls{"poll", "draw", "present"}));
}

}  // namespace
