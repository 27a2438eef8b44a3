// One whole frame journalled against the engine's frame order (engine/core/Engine.h): every
// stage writes down when it runs, and the journal must read as the order the game relies on.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"

namespace {

using Journal = std::vector<std::string>;

// An object destroyed during the frame: it goes at the frame's end.
class Doomed : public eng::Component {
 public:
  explicit Doomed(Journal& journal) : journal_(journal) {}
  void OnDestroyed() override { journal_.push_back("deferred destroy"); }

 private:
  Journal& journal_;
};

// A component that notes the hooks of one frame: the first frame, every frame, a trigger
// entered in the physics step, the routine it resumes, after every frame and the IK pass.
// In its every-frame hook it changes a preference, destroys an object and asks for a scene.
class FrameProbe : public eng::Component {
 public:
  FrameProbe(Journal& journal, eng::SceneObject& doomed) : journal_(journal), doomed_(&doomed) {
    RegisterMethod("Ping", [this] { journal_.push_back("delayed call"); });
  }
  void OnFirstFrame() override { journal_.push_back("first-frame hook"); }
  void OnFrame() override {
    journal_.push_back("every-frame hook");
    eng::Preferences::Current().SetInt("frames", 1);  // written at the end of the frame
    if (eng::SceneObject* doomed = doomed_.Get()) GetEngine().Destroy(*doomed);
    GetEngine().LoadScene("Next");
  }
  void OnTriggerEntered(eng::Collider&) override { journal_.push_back("physics: trigger"); }
  void OnAfterFrame() override { journal_.push_back("after-every-frame hook"); }
  void OnIKPass(int) override { journal_.push_back("IK pass"); }

 private:
  Journal& journal_;
  eng::Ref<eng::SceneObject> doomed_;
};

eng::Routine ResumesNextFrame(Journal& journal) {
  co_await eng::WaitFrames(1);
  journal.push_back("routine resumes");
}

// The preference store's backing, noting when the frame writes it.
class JournalStorage : public eng::PreferencesStorage {
 public:
  explicit JournalStorage(Journal& journal) : journal_(journal) {}
  std::string Describe() const override { return "journal"; }
  bool Load(std::optional<std::string>& text, std::string&) override {
    text.reset();
    return true;
  }
  bool Save(const std::string&, std::string&) override {
    journal_.push_back("preference write");
    return true;
  }
  std::string KeepAside(const std::string&, std::string&) override { return {}; }

 private:
  Journal& journal_;
};

TEST(FrameOrder, OneFrameRunsEveryStageInTheEnginesOrder) {
  Journal journal;
  eng::Preferences prefs;
  ASSERT_TRUE(prefs.OpenStorage(std::make_unique<JournalStorage>(journal)));
  eng::Preferences::SetCurrent(&prefs);
  eng::MainThread::Clear();

  eng::Engine engine(1, &prefs);
  engine.Scenes().Add("First", [](eng::Engine&) {});
  engine.Scenes().Add("Next", [&journal](eng::Engine&) { journal.push_back("scene switch"); });
  engine.AddPhaseHandler(eng::FramePhase::Input, [&journal] { journal.push_back("input"); });

  // A trigger gate that the probe's box stands in, found by the first physics step.
  eng::SceneObject& gate = engine.CreateObject("gate");
  gate.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(4.0f), true);
  eng::SceneObject& probe = engine.CreateObject("probe");
  probe.AddComponent<eng::Collider>(glm::vec3(0.0f), glm::vec3(1.0f));
  probe.AddComponent<eng::Animator>();  // its IK pass reaches the probe
  eng::SceneObject& doomed = engine.CreateObject("doomed");
  doomed.AddComponent<Doomed>(journal);
  FrameProbe& hooks = probe.AddComponent<FrameProbe>(journal, doomed);
  hooks.StartRoutine(ResumesNextFrame(journal));
  hooks.Invoke("Ping", 0.0f);
  eng::MainThread::Post([&journal] { journal.push_back("main-thread task"); });

  engine.Step();

  EXPECT_EQ(journal, (Journal{
                         "input",
                         "main-thread task",
                         "delayed call",
                         "first-frame hook",
                         "every-frame hook",
                         "physics: trigger",
                         "routine resumes",
                         "after-every-frame hook",
                         "IK pass",
                         "deferred destroy",
                         "scene switch",
                         "preference write",
                     }));
  eng::Preferences::SetCurrent(nullptr);
}

}  // namespace
