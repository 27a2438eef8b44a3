// The frame's hooks walk lists of the components that have them and are enabled on active
// objects: inactive copies are in none, enabling, disabling and destroying keep the lists,
// and the order of the hooks is still the order in which the components came alive.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using zxtest::Recorder;
using zxtest::StepFrames;

// Runs the action it is given in its next every-frame hook.
class Trigger : public eng::Component {
 public:
  void OnFrame() override {
    if (action) std::exchange(action, nullptr)();
  }
  std::function<void()> action;
};

// Only reacts to being enabled: no per-frame hook, so it is in no list.
class EnabledOnly : public eng::Component {
 public:
  void OnEnabled() override {}
};

std::vector<std::string> FramesOf(const std::vector<std::string>& journal) {
  std::vector<std::string> frames;
  for (const std::string& line : journal) {
    if (line.ends_with(":frame")) frames.push_back(line.substr(0, line.find(':')));
  }
  return frames;
}

Recorder& AddRecorder(eng::Engine& engine, std::vector<std::string>& journal,
                      const std::string& name) {
  Recorder& r = engine.CreateObject(name).AddComponent<Recorder>(journal, name);
  r.noteFrames = true;
  return r;
}

TEST(HookLists, InactiveCopiesAndHooklessComponentsAreInNoList) {
  std::vector<std::string> journal;  // outlives the engine, whose end the recorders note
  eng::Engine engine;
  AddRecorder(engine, journal, "a");
  engine.CreateObject("plain").AddComponent<EnabledOnly>();
  std::vector<eng::SceneObject*> spares;
  for (int i = 0; i < 1000; ++i) {
    eng::SceneObject& spare = engine.CreateObject("spare");
    spare.SetActive(false);
    spare.AddComponent<Recorder>(journal, "spare").noteFrames = true;
    spares.push_back(&spare);
  }
  StepFrames(engine, 2);
  EXPECT_EQ(engine.HookedComponentCounts().frame, 1u);
  EXPECT_EQ(engine.HookedComponentCounts().afterFrame, 1u);
  EXPECT_EQ(engine.HookedComponentCounts().starting, 0u);  // "a" has had its first frame

  spares[0]->SetActive(true);  // handed out: listed, and waiting for its first frame
  EXPECT_EQ(engine.HookedComponentCounts().frame, 2u);
  EXPECT_EQ(engine.HookedComponentCounts().starting, 1u);
  engine.Step();
  EXPECT_EQ(engine.HookedComponentCounts().starting, 0u);
  spares[0]->SetActive(false);  // taken back
  EXPECT_EQ(engine.HookedComponentCounts().frame, 1u);
  spares[1]->SetActive(true);
  engine.Destroy(*spares[1]);
  engine.Step();
  EXPECT_EQ(engine.HookedComponentCounts().frame, 1u);
  EXPECT_EQ(engine.HookedComponentCounts().starting, 0u);
}

TEST(HookLists, AComponentEnabledAgainKeepsItsPlaceInTheOrder) {
  std::vector<std::string> journal;  // outlives the engine, whose end the recorders note
  eng::Engine engine;
  Recorder& a = AddRecorder(engine, journal, "a");
  AddRecorder(engine, journal, "b");
  eng::SceneObject& c = engine.CreateObject("c");
  c.AddComponent<Recorder>(journal, "c").noteFrames = true;
  engine.Step();
  a.SetEnabled(false);
  c.SetActive(false);
  engine.Step();
  c.SetActive(true);
  a.SetEnabled(true);
  journal.clear();
  engine.Step();
  EXPECT_EQ(FramesOf(journal), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(HookLists, AComponentEnabledDuringTheWalkRunsIfItCameAliveAfterTheOneEnablingIt) {
  std::vector<std::string> journal;  // outlives the engine, whose end the recorders note
  eng::Engine engine;
  Recorder& early = AddRecorder(engine, journal, "early");
  Trigger& trigger = engine.CreateObject("trigger").AddComponent<Trigger>();
  Recorder& late = AddRecorder(engine, journal, "late");
  engine.Step();
  early.SetEnabled(false);
  late.SetEnabled(false);
  trigger.action = [&] {
    early.SetEnabled(true);
    late.SetEnabled(true);
  };
  journal.clear();
  engine.Step();  // both come on: only the later one has its turn still to come
  EXPECT_EQ(FramesOf(journal), (std::vector<std::string>{"late"}));
  journal.clear();
  engine.Step();
  EXPECT_EQ(FramesOf(journal), (std::vector<std::string>{"early", "late"}));
}

TEST(HookLists, AComponentDisabledOrDestroyedDuringTheWalkMissesItsTurn) {
  std::vector<std::string> journal;  // outlives the engine, whose end the recorders note
  eng::Engine engine;
  Trigger& trigger = engine.CreateObject("trigger").AddComponent<Trigger>();
  Recorder& disabled = AddRecorder(engine, journal, "disabled");
  Recorder& destroyed = AddRecorder(engine, journal, "destroyed");
  AddRecorder(engine, journal, "last");
  engine.Step();
  trigger.action = [&] {
    disabled.SetEnabled(false);
    engine.Destroy(destroyed.Owner());
  };
  journal.clear();
  engine.Step();
  EXPECT_EQ(FramesOf(journal), (std::vector<std::string>{"last"}));
  EXPECT_EQ(engine.HookedComponentCounts().frame, 2u);  // the trigger and "last"
}

}  // namespace
