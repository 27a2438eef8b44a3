// Animation controllers: triggers, booleans, states played by name, transitions, the
// fired-trigger history, procedural poses and the inverse-kinematics pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using eng::Animator;
using eng::AnimatorCondition;
using eng::AnimatorStateDef;
using eng::SceneObject;

// Notes its after-frame hook and its IK passes in a journal.
class IKListener : public eng::Component {
 public:
  // The journal is held by reference and shared by the listeners of a test, so its entries show
  // the order of calls across objects.
  IKListener(std::vector<std::string>& journal, std::string name)
      : journal_(journal), name_(std::move(name)) {}
  void OnAfterFrame() override { journal_.push_back(name_ + ":after"); }
  // The goal is written to the animator on the listener's own object. The weight and position set
  // here are what the IK test reads back after the step.
  void OnIKPass(int layer) override {
    journal_.push_back(name_ + ":ik" + std::to_string(layer));
    if (auto* animator = Owner().GetComponent<Animator>()) {
      animator->SetIKPositionWeight(eng::IKGoal::LeftHand, 1.0f);
      animator->SetIKPosition(eng::IKGoal::LeftHand, {1, 2, 3});
    }
  }

 private:
  std::vector<std::string>& journal_;
  std::string name_;
};

// Sets a trigger from its every-frame hook, as the game's components do.
class TriggerSetter : public eng::Component {
 public:
  // `fire` is cleared after one frame, so a test that sets it gets one trigger, raised from inside
  // the step and not between two steps.
  void OnFrame() override {
    if (fire) Owner().GetComponent<Animator>()->SetTrigger("Right");
    fire = false;
  }
  bool fire = false;
};

// Members are built in the order they are declared, so `engine` has to stay above `object`, and
// `object` above `animator`: each is made from the one before.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : object(engine.CreateObject("Car")), animator(object.AddComponent<Animator>()) {}

  // A car's lane-change controller: Drive, Left and Right (0.5 s each, back to Drive).
  void BuildCar() {
    // The state added first is the one the controller starts in, so Drive has to come before the
    // other two.
    animator.AddState(AnimatorStateDef("Drive"));
    animator.AddState(AnimatorStateDef("Left", 0.5f));
    animator.AddState(AnimatorStateDef("Right", 0.5f));
    animator.AddTransition("Drive", "Left", AnimatorCondition::Trigger("Left"));
    animator.AddTransition("Drive", "Right", AnimatorCondition::Trigger("Right"));
    // The way back needs no trigger: Finished holds once the 0.5 s of the state have passed.
    animator.AddTransition("Left", "Drive", AnimatorCondition::Finished());
    animator.AddTransition("Right", "Drive", AnimatorCondition::Finished());
  }

  eng::Engine engine;
  SceneObject& object;
  Animator& animator;
  std::vector<std::string> journal;
};

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransitionInTheSameFrame) {
  BuildCar();
  auto& setter = object.AddComponent<TriggerSetter>();
  // The first step enters the default state; the trigger comes after it, so that the change to
  // Right is the work of the second step alone.
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Drive");
  setter.fire = true;
  // The setter's OnFrame runs before the animator looks at its transitions in the same step. Were
  // the order the other way round, Right would be entered a frame later.
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Right");
  EXPECT_FALSE(animator.IsTriggerSet("Right"));
  // Half a second later it is back to driving: 30 frames of 1/60 s.
  zxtest::StepFrames(engine, 29);
  // The frame that enters Right leaves its clock at 0, so 29 more frames make 29/60 s, just short
  // of 0.5 s, and the next one completes it.
  EXPECT_EQ(animator.CurrentStateName(), "Right");
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Drive");
  EXPECT_EQ(animator.EnterCount("Right"), 1u);
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilUsedOrReset) {
  BuildCar();
  engine.Step();
  // "Left" while in Right: Right has no transition on it, so it waits.
  animator.Play("Right");
  animator.SetTrigger("Left");
  zxtest::StepFrames(engine, 5);
  EXPECT_TRUE(animator.IsTriggerSet("Left"));
  // Right ends after 30 frames in all, 5 of them already gone. The steps left over are too few for
  // Left to run its own 0.5 s, so the test still finds it there.
  zxtest::StepFrames(engine, 30);  // Right finishes, Drive takes the waiting trigger
  EXPECT_EQ(animator.CurrentStateName(), "Left");
  EXPECT_FALSE(animator.IsTriggerSet("Left"));

  animator.SetTrigger("center");  // no transition uses it
  animator.ResetTrigger("center");
  EXPECT_FALSE(animator.IsTriggerSet("center"));
  animator.ResetTrigger("never set");  // harmless
  EXPECT_FALSE(animator.IsTriggerSet("never set"));
}

// No states are added here: triggers are noted in the history when they are set, whether or not a
// transition could use them.
TEST_F(AnimatorTest, HistoryKeepsTheLastTriggersWithTheirFrames) {
  engine.Step();  // frame 1
  animator.SetTrigger("left");
  engine.Step();  // frame 2
  animator.SetTrigger("center");
  // The same trigger twice in one frame gives two entries and counts twice, though the flag itself
  // can be set just once.
  animator.SetTrigger("center");
  std::vector<Animator::FiredTrigger> recent;
  animator.RecentTriggers(recent);
  ASSERT_EQ(recent.size(), 3u);
  EXPECT_EQ(recent[0].name, "left");
  EXPECT_EQ(recent[0].frame, 1u);
  EXPECT_EQ(recent[2].name, "center");
  EXPECT_EQ(recent[2].frame, 2u);
  EXPECT_EQ(animator.FiredCount("center"), 2u);
  EXPECT_EQ(animator.FiredCount("right"), 0u);

  // Even turns set "right" and odd ones "ride", so the 40th is "ride". The history then holds 32
  // entries: the three older ones and the first 8 of these have dropped out, which leaves the turn
  // i = 8, a "right", in front.
  for (int i = 0; i < 40; ++i) animator.SetTrigger(i % 2 ? "ride" : "right");
  animator.RecentTriggers(recent);
  // RecentTriggers replaces what the vector held: the three entries of the earlier call are not
  // kept in front.
  ASSERT_EQ(recent.size(), Animator::kHistorySize);
  EXPECT_EQ(recent.back().name, "ride");
  EXPECT_EQ(recent.front().name, "right");  // the 9th of the 40
  // The count covers all 20, more than the "right" entries still in the history, so it is kept
  // apart from it.
  EXPECT_EQ(animator.FiredCount("right"), 20u);
}

TEST_F(AnimatorTest, BooleanDrivesTransitionsBothWays) {
  animator.AddState(AnimatorStateDef("Idle"));
  animator.AddState(AnimatorStateDef("Running"));
  animator.AddTransition("Idle", "Running", AnimatorCondition::Bool("Running", true));
  animator.AddTransition("Running", "Idle", AnimatorCondition::Bool("Running", false));
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");  // a boolean never set reads false
  animator.SetBool("Running", true);
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Running");
  EXPECT_TRUE(animator.GetBool("Running"));
  zxtest::StepFrames(engine, 10);
  EXPECT_EQ(animator.EnterCount("Running"), 1u);  // held true: entered once
  animator.SetBool("Running", false);
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Idle");

  animator.SetInteger("Lap", 3);
  animator.SetFloat("Speed", 2.5f);
  EXPECT_EQ(animator.GetInteger("Lap"), 3);
  EXPECT_EQ(animator.GetFloat("Speed"), 2.5f);
  // An integer that was never set reads 0, with no need to declare it first.
  EXPECT_EQ(animator.GetInteger("none"), 0);
}

TEST_F(AnimatorTest, AnyStateTriggerRestartsButAnyStateBoolDoesNot) {
  // The combo panel: "NewCombo" from anywhere shows it again, "Finish" hides it.
  animator.AddState(AnimatorStateDef("Hidden"));
  animator.AddState(AnimatorStateDef("Show", 1.0f));
  animator.AddState(AnimatorStateDef("Locked"));
  animator.AddTransition(Animator::kAnyState, "Show", AnimatorCondition::Trigger("NewCombo"));
  animator.AddTransition("Show", "Hidden", AnimatorCondition::Trigger("Finish"));
  animator.AddTransition(Animator::kAnyState, "Locked", AnimatorCondition::Bool("Lock", true));
  engine.Step();
  animator.SetTrigger("NewCombo");
  // The first of the 20 frames enters Show at time 0 and the other 19 advance it, which gives
  // 19/60 of its 1 s.
  zxtest::StepFrames(engine, 20);
  EXPECT_EQ(animator.CurrentStateName(), "Show");
  EXPECT_NEAR(animator.NormalizedTime(), 19.0f / 60.0f, 1e-4f);
  animator.SetTrigger("NewCombo");
  engine.Step();
  // Show was already the current state, so a trigger from any state may lead back into the state
  // it is in and set its clock to 0.
  EXPECT_EQ(animator.EnterCount("Show"), 2u);
  EXPECT_EQ(animator.StateTime(), 0.0f);  // started again
  animator.SetTrigger("Finish");
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Hidden");

  animator.SetBool("Lock", true);
  zxtest::StepFrames(engine, 5);
  EXPECT_EQ(animator.CurrentStateName(), "Locked");
  // The boolean stays true for all 5 frames. If it could re-enter the current state as a trigger
  // does, Locked would be entered 5 times and its clock would never move on.
  EXPECT_EQ(animator.EnterCount("Locked"), 1u);
}

TEST_F(AnimatorTest, PlayByNameAndPosesSeeTheirNormalisedTime) {
  std::vector<float> times;
  animator.AddState(AnimatorStateDef("Open"));
  AnimatorStateDef close("Close", 0.1f);
  close.pose = [&times](Animator&, float t) { times.push_back(t); };
  animator.AddState(close);
  AnimatorStateDef spin("Spin", 0.05f, true);
  animator.AddState(spin);
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Open");

  // Play changes the state at once, so the very next step already advances it: the first pose gets
  // 1/6, where a state entered by a transition would begin at 0.
  EXPECT_TRUE(animator.Play("Close"));
  zxtest::StepFrames(engine, 8);
  // 0.1 s is 6 frames: the pose runs up to 1 and holds there.
  ASSERT_EQ(times.size(), 8u);
  EXPECT_NEAR(times[0], 1.0f / 6.0f, 1e-5f);
  EXPECT_NEAR(times[4], 5.0f / 6.0f, 1e-5f);
  // Compared exactly, as the time of a state that does not loop is cut off at 1; six added frames
  // alone might miss it by a rounding error.
  EXPECT_EQ(times[5], 1.0f);
  EXPECT_EQ(times[7], 1.0f);

  // The second argument is a share of the length: 0.5 of 0.05 s starts the state at 0.025 s. Two
  // frames bring it to 0.0583 s, which wraps to 0.0083 s, about 0.167 of the loop.
  EXPECT_TRUE(animator.Play("Spin", 0.5f));
  zxtest::StepFrames(engine, 2);  // 0.025 + 2/60 = 0.0583 s, past the 0.05 s loop
  EXPECT_TRUE(animator.IsInState("Spin"));
  EXPECT_NEAR(animator.NormalizedTime(), (0.025f + 2.0f / 60.0f - 0.05f) / 0.05f, 1e-3f);

  eng::LogCapture capture;
  // A name that is not found returns false, logs a warning and leaves the current state playing.
  EXPECT_FALSE(animator.Play("Closed"));
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "No animation state \"Closed\" on \"Car\""));
  EXPECT_TRUE(animator.IsInState("Spin"));
}

TEST_F(AnimatorTest, FrozenTimeHoldsTheClock) {
  animator.AddState(AnimatorStateDef("Close", 1.0f));
  engine.Step();
  zxtest::StepFrames(engine, 6);
  const float before = animator.StateTime();
  // Steps go on at time scale 0, but each adds no time, so the clock must match to the bit.
  engine.SetTimeScale(0.0f);
  zxtest::StepFrames(engine, 30);
  EXPECT_EQ(animator.StateTime(), before);
}

TEST_F(AnimatorTest, TransitionToAnUnknownStateIsDroppedWithAWarning) {
  BuildCar();
  animator.AddTransition("Drive", "Crash", AnimatorCondition::Trigger("Crash"));
  animator.AddTransition("Parked", "Drive", AnimatorCondition::Finished());
  // The capture starts after both transitions were added, so the two warnings come from the step:
  // names are looked up when the controller starts. That is why states and transitions can be
  // added in any order before it.
  eng::LogCapture capture;
  engine.Step();
  EXPECT_EQ(capture.Count(eng::LogLevel::Warning), 2u);
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "names no state \"Crash\""));
  EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "names no state \"Parked\""));
  animator.SetTrigger("Crash");
  engine.Step();
  EXPECT_EQ(animator.CurrentStateName(), "Drive");
}

TEST_F(AnimatorTest, EnablingStartsAgainFromTheDefaultState) {
  BuildCar();
  animator.SetBool("Lock", true);
  engine.Step();
  animator.Play("Left");
  animator.SetTrigger("Right");
  // No step lies between the two calls or after them: enabling itself goes back to Drive and
  // clears the waiting trigger. Booleans outlive it, so an object taken from a pool again still
  // has the ones of its last use.
  object.SetActive(false);  // back to the pool
  object.SetActive(true);
  EXPECT_EQ(animator.CurrentStateName(), "Drive");
  EXPECT_FALSE(animator.IsTriggerSet("Right"));
  EXPECT_TRUE(animator.GetBool("Lock"));
  animator.SetEnabled(false);
  // Whatever Play does while the animator is disabled, enabling it afterwards starts from Drive
  // again.
  animator.Play("Right");
  animator.SetEnabled(true);
  EXPECT_EQ(animator.CurrentStateName(), "Drive");
}

TEST_F(AnimatorTest, IKPassFollowsTheAfterFrameHooksOnlyWhileEnabledAndActive) {
  animator.AddState(AnimatorStateDef("Ride"));
  auto& figure = object.AddComponent<IKListener>(journal, "figure");
  SceneObject& bike = engine.CreateObject("Bike");
  bike.AddComponent<IKListener>(journal, "bike");  // no animator of its own: no IK pass
  engine.Step();                                   // first frames start
  journal.clear();
  engine.Step();
  // The IK entry comes after the after-frame hooks of both objects, not just of its own, so a pass
  // can rely on what other objects did in their hooks.
  EXPECT_EQ(journal, (std::vector<std::string>{"figure:after", "bike:after", "figure:ik0"}));
  EXPECT_EQ(animator.GetIKPositionWeight(eng::IKGoal::LeftHand), 1.0f);
  EXPECT_EQ(animator.GetIKPosition(eng::IKGoal::LeftHand), glm::vec3(1, 2, 3));
  EXPECT_EQ(animator.GetIKPositionWeight(eng::IKGoal::RightHand), 0.0f);

  struct Case {
    const char* what;
    std::function<void()> change, undo;
  };
  const Case cases[] = {
      {"animator disabled", [&] { animator.SetEnabled(false); },
       [&] { animator.SetEnabled(true); }},
      {"object inactive", [&] { object.SetActive(false); }, [&] { object.SetActive(true); }},
      {"IK pass off", [&] { animator.SetIKPassEnabled(false); },
       [&] { animator.SetIKPassEnabled(true); }},
  };
  // Each change is undone and checked to give one pass again, so that the next case starts from a
  // working animator and cannot succeed because of the one before.
  for (const Case& c : cases) {
    c.change();
    journal.clear();
    engine.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "figure:ik0"), 0) << c.what;
    c.undo();
    journal.clear();
    engine.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "figure:ik0"), 1) << c.what;
  }
  // A disabled listener hears no IK pass either.
  figure.SetEnabled(false);
  journal.clear();
  engine.Step();
  EXPECT_TRUE(journal == std::vector<std::string>{"bike:after"});
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesThePass) {
  animator.AddState(AnimatorStateDef("Ride"));
  object.AddComponent<IKListener>(journal, "figure");
  engine.Step();
  engine.Destroy(animator);
  // This step lets the destruction take effect before the journal is cleared; the frames counted
  // come after it.
  engine.Step();
  journal.clear();
  zxtest::StepFrames(engine, 3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "figure:ik0"), 0);
}

}  // namespace
