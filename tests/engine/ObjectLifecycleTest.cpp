/*
 * Exercises the engine's object model from outside: creation, activation, destruction, parenting,
 * lookup and transform maths. A test builds a small scene in its own Engine and, where frames
 * matter, drives them by hand with Step, so no state carries over between tests. Where hook order
 * matters, Recorder components append "name:hook" strings to a shared Journal, and comparing the
 * whole list catches missing, extra and misordered calls alike. The journal is declared before the
 * engine because locals are destroyed in reverse order and the recorders write to it while the
 * engine is torn down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using zxtest::Recorder;
using zxtest::StepFrames;
using Journal = std::vector<std::string>;

TEST(ObjectLifecycle, HooksRunInOrderAcrossFrames) {
  Journal journal;  // outlives the engine, whose end the recorders still note
  eng::Engine engine;
  auto& object = engine.CreateObject("a");
  auto& rec = object.AddComponent<Recorder>(journal, "a");
  rec.noteFrames = true;
  // Both hooks have run before any Step, so they fire inside AddComponent when the object is
  // active.
  EXPECT_EQ(journal, (Journal{"a:created", "a:enabled"}));
  engine.Step();
  EXPECT_EQ(journal, (Journal{"a:created", "a:enabled", "a:first", "a:frame", "a:after"}));
  journal.clear();
  // The first-frame hook belongs to the first Step alone; a second frame adds just the frame and
  // after entries.
  engine.Step();
  EXPECT_EQ(journal, (Journal{"a:frame", "a:after"}));
}

TEST(ObjectLifecycle, TemplateComesAliveWholeAndAtItsPose) {
  Journal journal;  // outlives the engine, whose end the recorders still note
  eng::Engine engine;
  // The builder fills in a root that the engine has already made. The wheel is created through the
  // root's engine with the root as parent, so it belongs to the template's tree.
  eng::Prefab prefab{"car", [&](eng::SceneObject& root) {
                       root.AddComponent<Recorder>(journal, "root");
                       auto& wheel = root.GetEngine().CreateObject("wheel", &root);
                       wheel.AddComponent<Recorder>(journal, "wheel");
                       wheel.GetTransform().SetLocalPosition({1, 0, 0});
                       // Nothing is alive while the template is being built.
                       EXPECT_TRUE(journal.empty());
                     }};
  auto& car = engine.Instantiate(prefab, {0, 0, 10}, eng::EulerDegrees({0, 90, 0}));
  EXPECT_EQ(car.Name(), "car");
  // Hooks run once the builder has returned, parent before child, and the root gets both created
  // and enabled before the wheel gets either.
  EXPECT_EQ(journal, (Journal{"root:created", "root:enabled", "wheel:created", "wheel:enabled"}));
  const glm::vec3 wheel = car.FindChild("wheel")->GetTransform().Position();
  // The car stands at z = 10, and its quarter turn sends the wheel's offset of 1 to world -z,
  // giving (0, 0, 9). The small tolerance absorbs rounding in the rotation.
  EXPECT_NEAR(wheel.x, 0.0f, 1e-5f);
  EXPECT_NEAR(wheel.z, 9.0f, 1e-5f);  // facing +x, the wheel's local +x points to world -z
}

TEST(ObjectLifecycle, InactiveObjectsWaitAndDeactivationStopsHooks) {
  Journal journal;  // outlives the engine, whose end the recorders still note
  eng::Engine engine;
  auto& parent = engine.CreateObject("parent");
  // Deactivated before the child exists, so the recorder is added under an inactive ancestor and
  // even its created hook has to wait.
  parent.SetActive(false);
  auto& child = engine.CreateObject("child", &parent);
  auto& rec = child.AddComponent<Recorder>(journal, "child");
  rec.noteFrames = true;
  StepFrames(engine, 2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The default search skips components on inactive objects; passing true includes them, which
  // shows that the recorder exists and is merely dormant.
  EXPECT_EQ(engine.FindComponent<Recorder>(), nullptr);
  EXPECT_EQ(engine.FindComponent<Recorder>(true), &rec);

  parent.SetActive(true);
  EXPECT_EQ(journal, (Journal{"child:created", "child:enabled"}));
  engine.Step();
  parent.SetActive(false);
  engine.Step();
  // The journal was not cleared, so this is the full history: the Step after deactivation added
  // nothing beyond the disabled entry.
  EXPECT_EQ(journal, (Journal{"child:created", "child:enabled", "child:first", "child:frame",
                              "child:after", "child:disabled"}));
}

TEST(ObjectLifecycle, DisabledComponentGetsNoFrameHooksAndStartsLater) {
  Journal journal;  // outlives the engine, whose end the recorders still note
  eng::Engine engine;
  auto& object = engine.CreateObject("a");
  auto& rec = object.AddComponent<Recorder>(journal, "a");
  rec.noteFrames = true;
  // Disabled after its enabled hook but before any frame, so the first-frame hook is still owed.
  rec.SetEnabled(false);
  engine.Step();
  EXPECT_EQ(journal, (Journal{"a:created", "a:enabled", "a:disabled"}));
  journal.clear();
  rec.SetEnabled(true);
  engine.Step();
  // Enabling again repeats enabled but not created, and the postponed first-frame hook now runs
  // ahead of the ordinary frame hooks.
  EXPECT_EQ(journal, (Journal{"a:enabled", "a:first", "a:frame", "a:after"}));
}

TEST(ObjectLifecycle, DestroyIsDeferredAndHandlesReadNoneAfterwards) {
  Journal journal;  // outlives the engine, whose end the recorders still note
  eng::Engine engine;
  auto& object = engine.CreateObject("a");
  auto& child = engine.CreateObject("b", &object);
  eng::Ref<Recorder> rec(child.AddComponent<Recorder>(journal, "b"));
  eng::Ref<eng::SceneObject> handle(object);
  // Taken while everything is alive, so the later check measures a difference and doesn't depend
  // on what else the engine counts.
  const std::size_t live = eng::Object::LiveCount();

  engine.Destroy(object);
  EXPECT_TRUE(handle);  // still here until the end of the frame
  EXPECT_TRUE(object.IsDestroyPending());
  // Lookups leave out a pending object's components at once, even though handles still resolve
  // until the frame ends.
  EXPECT_EQ(engine.FindComponent<Recorder>(), nullptr);
  engine.Step();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(rec);
  EXPECT_EQ(handle.Get(), nullptr);
  // Three fewer: the two scene objects and the one recorder. Destroying the parent takes the child
  // and its component along.
  EXPECT_EQ(eng::Object::LiveCount(), live - 3);
  EXPECT_EQ(journal.back(), "b:destroyed");

  // A recycled slot does not bring the old handle back.
  auto& other = engine.CreateObject("c");
  EXPECT_FALSE(handle);
  EXPECT_TRUE(eng::Ref<eng::SceneObject>(other));
}

TEST(ObjectLifecycle, ComponentDestroyLeavesItsObject) {
  Journal journal;  // outlives the engine, whose end the recorders still note
  eng::Engine engine;
  auto& object = engine.CreateObject("a");
  auto& rec = object.AddComponent<Recorder>(journal, "a");
  engine.Destroy(rec);
  engine.Step();
  // Asked through the object, which survives; the reference rec must not be used once the Step has
  // carried out the destruction.
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(journal, (Journal{"a:created", "a:enabled", "a:disabled", "a:destroyed"}));
  EXPECT_EQ(engine.LiveComponentCount(), 0u);
}

TEST(ObjectLifecycle, ReparentKeepsWorldPoseOrLocalValues) {
  eng::Engine engine;
  auto& rider = engine.CreateObject("rider");
  rider.GetTransform().SetPosition({5, 0, 100});
  rider.GetTransform().SetRotation(eng::EulerDegrees({0, 90, 0}));
  auto& camera = engine.CreateObject("camera");
  camera.GetTransform().SetPosition({5, 3, 95});

  // With true the world position is kept, so the local position has to be recomputed relative to
  // the turned rider.
  camera.SetParent(&rider, true);
  const glm::vec3 kept = camera.GetTransform().Position();
  EXPECT_NEAR(glm::distance(kept, glm::vec3(5, 3, 95)), 0.0f, 1e-4f);
  rider.GetTransform().Translate({0, 0, 10});  // along its own forward: world +x
  // The rider goes from x = 5 to 15 and the camera, also at x = 5, is carried along by the same
  // 10.
  EXPECT_NEAR(camera.GetTransform().Position().x, 15.0f, 1e-4f);

  camera.SetParent(nullptr, true);
  EXPECT_EQ(camera.Parent(), nullptr);
  EXPECT_NEAR(camera.GetTransform().Position().x, 15.0f, 1e-4f);

  auto& marker = engine.CreateObject("marker");
  marker.GetTransform().SetLocalPosition({1, 0, 0});
  marker.SetParent(&rider, false);
  // With false the local (1, 0, 0) is kept and reread under the rider at (15, 0, 100). The rider's
  // turn maps local +x to world -z, hence z = 99.
  EXPECT_NEAR(glm::distance(marker.GetTransform().Position(), glm::vec3(15, 0, 99)), 0.0f, 1e-4f);
}

// Showing a kept effect again puts it last, as a new one would be, without passing it through
// the roots (whose list may have to grow).
TEST(ObjectLifecycle, SetAsLastSiblingMovesAChildOrARootAfterTheOthers) {
  eng::Engine engine;
  const auto names = [](const std::vector<std::unique_ptr<eng::SceneObject>>& list) {
    std::vector<std::string> out;
    for (const auto& o : list) out.push_back(o->Name());
    return out;
  };
  auto& anchor = engine.CreateObject("anchor");
  auto& a = engine.CreateObject("a", &anchor);
  engine.CreateObject("b", &anchor);
  engine.CreateObject("c", &anchor);
  a.GetTransform().SetLocalPosition({1, 2, 3});
  a.SetAsLastSibling();
  EXPECT_EQ(names(anchor.Children()), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(a.Parent(), &anchor);
  EXPECT_EQ(a.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
  // Repeating the call on a child that is already last must leave the order alone.
  a.SetAsLastSibling();
  EXPECT_EQ(names(anchor.Children()), (std::vector<std::string>{"b", "c", "a"}));
  const std::size_t roots = engine.Roots().size();
  engine.CreateObject("later");
  anchor.SetAsLastSibling();
  EXPECT_EQ(engine.Roots().size(), roots + 1);
  EXPECT_EQ(engine.Roots().back().get(), &anchor);
  // With n roots before, "later" was appended at index n. Moving the anchor from n - 1 to the end
  // shifts "later" down to n - 1.
  EXPECT_EQ(engine.Roots()[roots - 1]->Name(), "later");
}

TEST(ObjectLifecycle, ReparentIntoOwnChildIsRefused) {
  eng::Engine engine;
  // Has to exist before SetParent runs, since the warning is logged during that call.
  eng::LogCapture log;
  auto& a = engine.CreateObject("a");
  auto& b = engine.CreateObject("b", &a);
  // Accepting this would make a loop, a under b under a, and any walk up the parents would never
  // end. The refusal leaves a as a root.
  a.SetParent(&b);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "child of itself"));
}

TEST(ObjectLifecycle, FindChildByPathAndApplicationEvents) {
  Journal journal;  // outlives the engine, whose end the recorders still note
  eng::Engine engine;
  auto& hud = engine.CreateObject("HUD");
  auto& panel = engine.CreateObject("Panel", &hud);
  engine.CreateObject("Score", &panel).AddComponent<Recorder>(journal, "score");
  EXPECT_EQ(hud.FindChild("Panel/Score")->Name(), "Score");
  // FindChild matches one level per path part, so a bare grandchild name finds nothing, while
  // FindDescendant searches deeper.
  EXPECT_EQ(hud.FindChild("Score"), nullptr);
  EXPECT_EQ(hud.FindDescendant("Score")->Name(), "Score");
  EXPECT_EQ(engine.FindObject("Score")->Parent(), &panel);

  // Drops the created and enabled entries so that only the application events remain to compare.
  journal.clear();
  bool heard = false;
  engine.OnLowMemory([&] { heard = true; });
  engine.SendAppPaused(true);
  engine.SendAppPaused(false);
  engine.SendLowMemory();
  // No Step is needed: these events reach components during the Send calls themselves. Low memory
  // goes to both the component hook and the registered callback.
  EXPECT_EQ(journal, (Journal{"score:paused", "score:resumed", "score:lowmemory"}));
  EXPECT_TRUE(heard);
}

}  // namespace

namespace {

TEST(TransformChain, PointsRoundTripThroughScaledTurnedParents) {
  eng::Engine engine;
  auto& a = engine.CreateObject("a");
  a.GetTransform().SetLocalPosition({1, 2, 3});
  a.GetTransform().SetLocalRotation(eng::EulerDegrees({10, 30, 5}));
  // Uneven scale above turned children skews the space, so a shortcut that merges scales or
  // rotations separately would disagree with the matrix result.
  a.GetTransform().SetLocalScale({2, 1, 0.5f});
  auto& b = engine.CreateObject("b", &a);
  b.GetTransform().SetLocalPosition({0, 1, 4});
  b.GetTransform().SetLocalRotation(eng::EulerDegrees({0, -45, 20}));
  auto& c = engine.CreateObject("c", &b);
  c.GetTransform().SetLocalPosition({3, 0, -1});
  // The fast path agrees with the matrices.
  const glm::vec3 viaMatrix = glm::vec3(c.GetTransform().LocalToWorld() * glm::vec4(0.5f, 1, 2, 1));
  const glm::vec3 viaChain = c.GetTransform().TransformPoint({0.5f, 1, 2});
  EXPECT_NEAR(glm::distance(viaMatrix, viaChain), 0.0f, 1e-4f);
  EXPECT_NEAR(
      glm::distance(c.GetTransform().InverseTransformPoint(viaChain), glm::vec3(0.5f, 1, 2)), 0.0f,
      1e-4f);
  // Moving along its own axes lands where its forward points.
  const glm::vec3 before = c.GetTransform().Position();
  // Adding the offset straight to the local position would let b's turn and a's scale distort it,
  // and the check below would fail.
  c.GetTransform().Translate({0, 0, 2});
  EXPECT_NEAR(
      glm::distance(c.GetTransform().Position(), before + 2.0f * c.GetTransform().Forward()), 0.0f,
      1e-4f);
}

// Through a const engine what is found is read-only, and the clock is read-only to all but
// its time scale.
template <class E>
using FoundIn = decltype(std::declval<E&>().template FindComponent<Recorder>());
// Checked at compile time: E keeps its const through declval, so each assertion picks the overload
// such an engine would really use.
static_assert(std::is_same_v<FoundIn<const eng::Engine>, const Recorder*>);
static_assert(std::is_same_v<FoundIn<eng::Engine>, Recorder*>);
static_assert(std::is_same_v<decltype(std::declval<eng::Engine&>().GetTime()), const eng::Time&>);

TEST(ObjectLifecycle, AConstEngineFindsTheSameComponentsReadOnly) {
  Journal journal;
  eng::Engine engine;
  auto& first = engine.CreateObject("a").AddComponent<Recorder>(journal, "a");
  auto& second = engine.CreateObject("b").AddComponent<Recorder>(journal, "b");
  const eng::Engine& view = engine;
  EXPECT_EQ(view.FindComponent<Recorder>(), &first);
  std::vector<const Recorder*> all;
  view.FindComponents(all);
  // The results come in creation order, and the single lookup above returns the first of them.
  EXPECT_EQ(all, (std::vector<const Recorder*>{&first, &second}));
  engine.SetTimeScale(0.0f);
  // A time scale of 0 doesn't stop Step from running; the frame simply reports a delta of 0.
  engine.Step();
  EXPECT_EQ(view.GetTime().timeScale, 0.0f);
  EXPECT_EQ(view.GetTime().deltaTime, 0.0f);
}

}  // namespace
